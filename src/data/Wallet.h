#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace Vantorix::Data {

// The one owner of the coin balance. Every change goes through here with its source, so that
// at any moment Balance() == SessionStartBalance() + the sum of SessionLedger(), and the balance
// never drops below 0. The coins of a level are held apart while it is played and credited once
// when it is won; its reward is that credit times a multiplier, paid once.
class Wallet {
public:
    // The sources a change is booked under.
    static constexpr const char* Pickup = "pickup";
    static constexpr const char* Enemy = "enemy";
    static constexpr const char* Block = "block";
    static constexpr const char* Reward = "reward";
    static constexpr const char* Upgrade = "upgrade";
    static constexpr const char* Shop = "shop";
    static constexpr const char* Debug = "debug";
    static bool IsSource(const std::string& source);

    static int64_t Balance();
    // The balance when this session's save was loaded.
    static int64_t SessionStartBalance();
    // Source -> sum since the session started (spending negative).
    static std::map<std::string, int64_t> SessionLedger();
    // The save was loaded. The first load starts the session with its balance; a later one (a
    // tester's level jump reboots the game) books what the file changed against `before`, the
    // balance held until then, so the session's account goes on.
    static void StartSession(int64_t before);

    // Adds to the balance now; returns what was added (less only at the 64-bit limit).
    static int64_t Earn(int64_t amount, const std::string& source);
    // Takes from the balance; refused (false, nothing taken) for a negative amount or one
    // larger than the balance.
    static bool Spend(int64_t amount, const std::string& source);
    // Sets the balance (a tester's tool); a negative value is refused.
    static bool SetBalance(int64_t value, const std::string& source);

    // A level starts: its coins begin at 0 and incomes count towards it.
    static void BeginLevel();
    static bool LevelOpen();
    // An income of the level in play, counted after delaySeconds (or at once when the level is
    // credited first). Returns the amount that will count: 0 while no level is open.
    static int64_t AddLevelCoins(int64_t amount, const std::string& source, float delaySeconds = 0);
    // The level's coins counted so far.
    static int64_t LevelCoins();
    // Credits the level's coins, incomes still on their way included, and closes the level.
    // Returns the amount credited; a level is credited once, later calls return 0.
    static int64_t CreditLevel();
    // What the last credited level put in the wallet.
    static int64_t LevelCredit();
    // Pays the last credited level's coins times multiplier (1 for a collect), once per level;
    // returns what was paid (0 when already paid or no level was credited).
    static int64_t PayLevelReward(int multiplier);
    static int RewardsPaid();
    static int LastRewardMultiplier();
    // The level's coin count is shown as spent (the reward screen's label); only a credited
    // level's count is emptied, so no coin is lost before it reached the wallet.
    static void ClearLevelCoins();

    // amount times multiplier, held at the 64-bit limits (said once).
    static int64_t Multiply(int64_t amount, int64_t multiplier);
};

} // namespace Vantorix::Data
