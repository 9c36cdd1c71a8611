#include "upgrades/Income.h"

#include <cmath>
#include <limits>

#include "core/Logger.h"
#include "data/Wallet.h"
#include "upgrades/IncrementalManager.h"

namespace Vantorix::IncrementalIdle {

int Income::RoundCoins(float coins) {
    if (std::isnan(coins)) return 0;
    // Halves go to the even neighbour whatever the floating-point rounding mode.
    const double c = static_cast<double>(coins);
    const double f = std::floor(c);
    double v = std::floor(c + 0.5);
    if (c - f == 0.5) v = std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

float Income::Multiplier() {
    auto* manager = IncrementalManager::Instance();
    auto* property = manager ? manager->GetProperty("Income") : nullptr;
    if (!property) {
        // Paying the plain amount beats losing the coins.
        Vantorix::Core::Logger::LogError("Income", "No \"Income\" upgrade property; coins are paid unmultiplied");
        return 1.0f;
    }
    return property->GetCurrentValue().m_Value;
}

int64_t Income::Earn(float moneyValue, const std::string& source) {
    // Not even the multiplier is looked up for an income no level can take.
    if (!Vantorix::Data::Wallet::LevelOpen()) return 0;
    const int coins = RoundCoins(Multiplier() * moneyValue);
    return Vantorix::Data::Wallet::AddLevelCoins(coins, source, kCountDelay);
}

} // namespace Vantorix::IncrementalIdle
