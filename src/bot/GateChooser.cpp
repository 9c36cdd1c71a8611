#include "bot/GateChooser.h"

#include <algorithm>
#include <limits>

namespace Vantorix::Debug {

float GateChooser::Worth(const std::string& type, float value) {
    // Rough exchange rates: a year of era is the unit; a fire-rate point and a range point are
    // worth a few years; a bullet is worth a lot; coins little; damage gates give nothing.
    if (type == "Year") return value;
    if (type == "FireRate") return value * 3.0f;
    if (type == "Range") return value * 2.0f;
    if (type == "AdditionalBullet") return value * 12.0f;
    if (type == "Money") return value * 0.2f;
    return 0.0f;
}

float GateChooser::ExpectedWorth(const GateView& g, float runSpeed, float shotsPerSecond) {
    if (g.type == "AdditionalBullet") return Worth(g.type, g.value);
    const float seconds = runSpeed > 0 ? std::max(0.0f, g.ahead - 2.0f) / runSpeed : 0.0f;
    // Only part of the shots land while steering across.
    const float hits = std::min(seconds * shotsPerSecond * 0.6f, 12.0f);
    return Worth(g.type, g.value + g.step * hits);
}

int GateChooser::Choose(const std::vector<GateView>& gates, float runSpeed, float shotsPerSecond, int current) {
    int nearestRow = -1;
    float nearest = std::numeric_limits<float>::max();
    for (const auto& g : gates)
        if (g.ahead > 0.0f && g.ahead < nearest) {
            nearest = g.ahead;
            nearestRow = g.row;
        }
    if (nearestRow < 0) return -1;
    int best = -1;
    float bestWorth = -std::numeric_limits<float>::max();
    for (size_t i = 0; i < gates.size(); ++i) {
        const auto& g = gates[i];
        if (g.row != nearestRow || g.ahead <= 0.0f) continue;
        const float w = ExpectedWorth(g, runSpeed, shotsPerSecond);
        if (w > bestWorth) {
            bestWorth = w;
            best = static_cast<int>(i);
        }
    }
    // Keep the current pick unless the new one is clearly better, so the bot does not swing.
    if (current >= 0 && current < static_cast<int>(gates.size()) && current != best &&
        gates[static_cast<size_t>(current)].row == nearestRow) {
        const float cw = ExpectedWorth(gates[static_cast<size_t>(current)], runSpeed, shotsPerSecond);
        if (bestWorth - cw < 1.0f + 0.1f * std::abs(cw)) return current;
    }
    return best;
}

} // namespace Vantorix::Debug
