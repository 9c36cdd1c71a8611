#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vantorix::Data {

// What the wallet remembers while the game runs (never saved): where every coin of this session
// came from or went, and the coins of the level being played until they are credited.
struct WalletLedger {
    bool started = false;
    int64_t sessionStart = 0;
    std::map<std::string, int64_t> session; // source -> sum since the save was loaded

    // The level in play: its coins by source (their sum is the level's coin count), and incomes
    // made but not yet counted (they count after a short delay, or at once when the level ends).
    bool levelOpen = false;
    std::map<std::string, int64_t> level;
    struct Incoming {
        uint64_t id = 0;
        int64_t amount = 0;
        std::string source;
    };
    std::vector<Incoming> incoming;
    uint64_t nextIncoming = 1;

    // The level last credited: what it put in, and whether its reward was paid.
    int64_t levelCredit = 0;
    bool rewardPaid = false;
    int rewardsPaid = 0; // reward payments this session
    int lastRewardMultiplier = 0;
};

} // namespace Vantorix::Data
