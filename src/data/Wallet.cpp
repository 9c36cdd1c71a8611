/*
 * Keeps the player's coins in two places: the balance, and the count of the level in play, each
 * with a ledger of what came from which source. A level runs from BeginLevel through AddLevelCoins
 * to CreditLevel, which moves the count into the balance and closes the level; only then can
 * PayLevelReward add the multiplied reward, once. Earn, Spend and SetBalance change the balance
 * directly. Ledgers book what really moved, not what was asked for, so that the session's start
 * balance plus its ledger gives the balance.
 */
#include "data/Wallet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Logger.h"
#include "core/Utilities.h"
#include "data/LocalVariables.h"
#include "data/PlayerData.h"
#include "platform/base/Log.h"

namespace Vantorix::Data {

using Vantorix::Data::Local::PlayerData;

namespace {
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Only a missing asset is logged; an asset without its record gives null silently. Getters such as
// Balance ask PlayerData themselves and log nothing.
PlayerData* Owner() {
    PlayerData* p = PlayerData::Instance();
    if (!p) eng::Log::Error("[Wallet] No PlayerData asset under Programming/Assets");
    return p && p->m_Data ? p : nullptr;
}

// Coin sums hold at the 64-bit limits instead of wrapping round; the first time in a session
// that happens is logged.
void WarnHeld(PlayerData& self, int64_t out, const std::string& source) {
    if (self.m_CoinLimitWarned) return;
    self.m_CoinLimitWarned = true;
    Vantorix::Core::Logger::LogWarning("PlayerData", "Coins held at the limit " + std::to_string(out) + " (" + source + ")");
}

int64_t HeldSum(PlayerData& self, int64_t value, int64_t amount, const std::string& source) {
    int64_t out;
    if (!__builtin_add_overflow(value, amount, &out)) return out;
    // A sum can only overflow in the direction of the amount, so its sign picks the limit.
    out = amount < 0 ? kMin : kMax;
    WarnHeld(self, out, source);
    return out;
}

void Book(std::map<std::string, int64_t>& into, const std::string& source, int64_t delta) {
    if (delta == 0) return;
    int64_t& sum = into[source];
    if (__builtin_add_overflow(sum, delta, &sum)) sum = delta < 0 ? kMin : kMax;
}

// Only logs: the caller goes on and books under the unknown name.
void CheckSource(const std::string& source) {
    if (!Wallet::IsSource(source)) eng::Log::Error("[Wallet] Unknown coin source \"" + source + "\"");
}

int64_t& Coins(PlayerData& p) { return p.m_Data->m_Currencies.m_Coin.m_Value; }
int64_t& InGame(PlayerData& p) { return p.m_Data->m_InGameCurrencies.m_Coin.m_Value; }

// Changes the balance by delta, never below 0, and books what really changed.
int64_t Change(PlayerData& p, int64_t delta, const std::string& source) {
    int64_t& coins = Coins(p);
    const int64_t next = std::max<int64_t>(0, HeldSum(p, coins, delta, source));
    // With 30 coins and a delta of -50 the balance becomes 0 and -30 is booked.
    const int64_t moved = next - coins;
    coins = next;
    Book(p.m_Ledger.session, source, moved);
    return moved;
}

// Counts an income towards the level's coins (never below 0); returns what counted.
int64_t Count(PlayerData& p, int64_t amount, const std::string& source) {
    int64_t& coins = InGame(p);
    const int64_t next = std::max<int64_t>(0, HeldSum(p, coins, amount, source));
    const int64_t moved = next - coins;
    coins = next;
    Book(p.m_Ledger.level, source, moved);
    // The running totals take what counted, split by sign: a loss adds to the spent total as a
    // positive number.
    if (auto* lv = LocalVariables::Instance()) {
        if (moved > 0) lv->m_TotalEarnedMoney = HeldSum(p, lv->m_TotalEarnedMoney, moved, source);
        if (moved < 0) lv->m_TotalSpentMoney = HeldSum(p, lv->m_TotalSpentMoney, -moved, source);
    }
    return moved;
}

// Runs when an income's delay is over. It looks the income up by id because the level may have
// been credited or replaced meanwhile, and then the entry is gone.
void CountIncoming(uint64_t id) {
    PlayerData* p = PlayerData::Instance();
    if (!p || !p->m_Data) return;
    auto& in = p->m_Ledger.incoming;
    auto it = std::find_if(in.begin(), in.end(), [id](const WalletLedger::Incoming& i) { return i.id == id; });
    if (it == in.end()) return; // counted when the level was credited, or dropped with its level
    // Copied first, since the erase makes the iterator invalid.
    const WalletLedger::Incoming income = *it;
    in.erase(it);
    Count(*p, income.amount, income.source);
}
} // namespace

bool Wallet::IsSource(const std::string& s) {
    return s == Pickup || s == Enemy || s == Block || s == Reward || s == Upgrade || s == Shop || s == Debug;
}

int64_t Wallet::Balance() {
    const PlayerData* p = PlayerData::Instance();
    return p && p->m_Data ? p->m_Data->m_Currencies.m_Coin.m_Value : 0;
}

int64_t Wallet::SessionStartBalance() {
    const PlayerData* p = PlayerData::Instance();
    return p ? p->m_Ledger.sessionStart : 0;
}

std::map<std::string, int64_t> Wallet::SessionLedger() {
    const PlayerData* p = PlayerData::Instance();
    return p ? p->m_Ledger.session : std::map<std::string, int64_t>{};
}

void Wallet::StartSession(int64_t before) {
    PlayerData* p = Owner();
    if (!p) return;
    WalletLedger& l = p->m_Ledger;
    // The record was replaced: a level in play starts again from its set-up.
    l.levelOpen = false;
    l.level.clear();
    l.incoming.clear();
    if (!l.started) {
        l.started = true;
        l.sessionStart = Coins(*p);
        return;
    }
    // A later record replaces the balance without a booking, so the jump is booked here. Starting
    // at 100 with 50 earned, a new record of 20 books 20 - 150 = -130, and 100 + 50 - 130 is again
    // 20.
    Book(l.session, Debug, Coins(*p) - before);
}

int64_t Wallet::Earn(int64_t amount, const std::string& source) {
    CheckSource(source);
    PlayerData* p = Owner();
    if (!p || amount <= 0) return 0;
    return Change(*p, amount, source);
}

// All or nothing, unlike Change, which would stop at 0. An amount of 0 succeeds and books nothing.
bool Wallet::Spend(int64_t amount, const std::string& source) {
    CheckSource(source);
    PlayerData* p = Owner();
    if (!p || amount < 0 || amount > Coins(*p)) return false;
    Change(*p, -amount, source);
    return true;
}

bool Wallet::SetBalance(int64_t value, const std::string& source) {
    CheckSource(source);
    PlayerData* p = Owner();
    if (!p || value < 0) return false;
    const int64_t coins = Coins(*p);
    // Two steps where the difference itself would not fit.
    if (value >= coins) Change(*p, value - coins, source);
    else Change(*p, -(coins - value), source);
    return true;
}

// Also wipes the last level's credit, so its reward has to be paid before this call.
void Wallet::BeginLevel() {
    PlayerData* p = Owner();
    if (!p) return;
    WalletLedger& l = p->m_Ledger;
    p->m_Data->m_InGameCurrencies.m_Coin = Vantorix::Data::Local::Currency("Coin");
    l.levelOpen = true;
    l.level.clear();
    l.incoming.clear(); // incomes left from a level that was lost count for nothing
    l.levelCredit = 0;
    l.rewardPaid = false;
}

bool Wallet::LevelOpen() {
    const PlayerData* p = PlayerData::Instance();
    return p && p->m_Ledger.levelOpen;
}

int64_t Wallet::AddLevelCoins(int64_t amount, const std::string& source, float delaySeconds) {
    CheckSource(source);
    PlayerData* p = Owner();
    // After the level was credited an income would change what the reward screen already shows.
    if (!p || !p->m_Ledger.levelOpen || amount == 0) return 0;
    // Written as a negation so that NaN, too, is counted at once, like a zero, negative or
    // infinite delay.
    if (!(delaySeconds > 0) || !std::isfinite(delaySeconds)) return Count(*p, amount, source);
    // Ids run on across levels, so a delayed call left from an earlier level cannot match a new
    // income.
    const uint64_t id = p->m_Ledger.nextIncoming++;
    p->m_Ledger.incoming.push_back({id, amount, source});
    Vantorix::Core::Utilities::Utilities::DelayedCall(delaySeconds, [id] { CountIncoming(id); });
    // The full amount, not yet counted; the stop at 0 or at the limit applies only when the delay
    // is over.
    return amount;
}

int64_t Wallet::LevelCoins() {
    const PlayerData* p = PlayerData::Instance();
    return p && p->m_Data ? p->m_Data->m_InGameCurrencies.m_Coin.m_Value : 0;
}

int64_t Wallet::CreditLevel() {
    PlayerData* p = Owner();
    if (!p || !p->m_Ledger.levelOpen) return 0;
    WalletLedger& l = p->m_Ledger;
    // Incomes still on their way belong to the level that made them.
    std::vector<WalletLedger::Incoming> incoming;
    // Emptying the list first means the delayed calls still to come find nothing, so no income
    // counts twice.
    incoming.swap(l.incoming);
    for (const auto& i : incoming) Count(*p, i.amount, i.source);
    l.levelOpen = false;
    int64_t& held = InGame(*p);
    if (held < 0) held = 0;
    const int64_t coins = held;
    // The count changed by hand (a tester) is booked as such, so the ledger still adds up.
    __int128 sum = 0;
    // Added in 128 bits, as the sources together may pass the 64-bit range. With 40 and 10 booked
    // but a count of 70, the missing 20 goes under Debug.
    for (const auto& [source, v] : l.level) sum += v;
    if (sum != coins) Book(l.level, Debug, static_cast<int64_t>(static_cast<__int128>(coins) - sum));
    int64_t& wallet = Coins(*p);
    const int64_t next = HeldSum(*p, wallet, coins, "level coins");
    const int64_t credited = next - wallet;
    wallet = next;
    // If only 30 of 50 coins fit, -20 is booked, so the level's entries add up to the 30 credited
    // before they join the session's.
    if (credited != coins) Book(l.level, Debug, credited - coins); // held at the limit
    for (const auto& [source, v] : l.level) Book(l.session, source, v);
    l.level.clear();
    l.levelCredit = credited;
    l.rewardPaid = false;
    return credited;
}

int64_t Wallet::LevelCredit() {
    const PlayerData* p = PlayerData::Instance();
    return p ? p->m_Ledger.levelCredit : 0;
}

// Comes on top of the credit already in the balance: a credit of 50 with multiplier 3 adds another
// 150. While the level is open, or on a second call, it pays nothing.
int64_t Wallet::PayLevelReward(int multiplier) {
    PlayerData* p = Owner();
    if (!p) return 0;
    WalletLedger& l = p->m_Ledger;
    if (l.levelOpen || l.rewardPaid) return 0;
    // Set before the amount is known, so a multiplier of 0 uses up the reward as well.
    l.rewardPaid = true;
    ++l.rewardsPaid;
    l.lastRewardMultiplier = std::max(multiplier, 0);
    const int64_t amount = Multiply(l.levelCredit, l.lastRewardMultiplier);
    return amount > 0 ? Change(*p, amount, Reward) : 0;
}

int Wallet::RewardsPaid() {
    const PlayerData* p = PlayerData::Instance();
    return p ? p->m_Ledger.rewardsPaid : 0;
}

int Wallet::LastRewardMultiplier() {
    const PlayerData* p = PlayerData::Instance();
    return p ? p->m_Ledger.lastRewardMultiplier : 0;
}

// CreditLevel leaves the count standing, and this clears it. The credit is kept apart in
// levelCredit, so a reward can still be paid afterwards.
void Wallet::ClearLevelCoins() {
    PlayerData* p = Owner();
    if (!p || p->m_Ledger.levelOpen) return;
    InGame(*p) = 0;
}

int64_t Wallet::Multiply(int64_t amount, int64_t multiplier) {
    int64_t out;
    if (!__builtin_mul_overflow(amount, multiplier, &out)) return out;
    // An overflow means neither factor is 0, so differing signs give the lower limit and equal
    // signs the upper.
    out = (amount < 0) != (multiplier < 0) ? kMin : kMax;
    if (PlayerData* p = Owner()) WarnHeld(*p, out, "multiplied reward");
    return out;
}

} // namespace Vantorix::Data
