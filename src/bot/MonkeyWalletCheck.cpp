/*
 * Checks the wallet against its own books and puts a mismatch into words. A negative balance is
 * reported at once, before the ledger is read.
 */
#include "bot/MonkeyWalletCheck.h"

#include "data/Wallet.h"

namespace Vantorix::Debug::MonkeyWallet {

using Vantorix::Data::Wallet;

int64_t Balance() { return Wallet::Balance(); }

std::string Fault() {
    const int64_t balance = Balance();
    if (balance < 0) return "the wallet holds " + std::to_string(balance) + " coins";
    int64_t booked = Wallet::SessionStartBalance();
    std::string books;
    for (const auto& [source, sum] : Wallet::SessionLedger()) {
        booked += sum;
        books += " " + source + " " + std::to_string(sum);
    }
    // A session that started at 100 with ledger sums of 30 and -20 must now hold 110.
    if (booked != balance)
        return "the wallet holds " + std::to_string(balance) + " coins but its books say " + std::to_string(booked) + " (start " +
               std::to_string(Wallet::SessionStartBalance()) + ";" + books + ")";
    return {};
}

} // namespace Vantorix::Debug::MonkeyWallet
