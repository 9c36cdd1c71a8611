/*
 * Reads the player's coin balance and words a complaint when it is below zero; an empty string
 * means no fault.
 */
#include "debug/MonkeyWalletCheck.h"

#include "data/PlayerData.h"

namespace Vantorix::Debug::MonkeyWallet {

using Vantorix::Data::Local::PlayerData;

int64_t Balance() { return PlayerData::CoinBalance(); }

std::string Fault() {
    const int64_t balance = Balance();
    if (balance < 0) return "the wallet holds " + std::to_string(balance) + " coins";
    return {};
}

} // namespace Vantorix::Debug::MonkeyWallet
