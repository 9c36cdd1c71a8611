#pragma once
#include <cstdint>
#include <string>

namespace Vantorix::IncrementalIdle {

// Coins earned during a level: the amount times the "Income" upgrade, rounded, counted towards
// the level's coins half a second later (or when the level is credited, if that comes first).
class Income {
public:
    static constexpr float kCountDelay = 0.5f;

    // Returns the coins that will count; 0 when no level is open to take them.
    static int64_t Earn(float moneyValue, const std::string& source);
    // Nearest integer, halves to the even neighbour; clamped to the int range, NaN gives 0.
    static int RoundCoins(float coins);
    // The current value of the "Income" upgrade; 1 (with one error) when there is none.
    static float Multiplier();
};

} // namespace Vantorix::IncrementalIdle
