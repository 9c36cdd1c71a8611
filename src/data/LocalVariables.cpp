/*
 * Samples the earned and spent coin totals into two curves. InitEconomyChart zeroes both and seeds
 * keys at 0 and 0.5; each UpdateEconomyChart then adds a key per curve and thins any that is full.
 */
#include "data/LocalVariables.h"

#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Data {

ENG_REGISTER_TYPE(LocalVariables, "LocalVariables", "Vantorix.Data.LocalVariables");

namespace {
// Keeps the first key, every second one after it and the last.
void Thin(eng::AnimationCurve& chart) {
    std::vector<eng::Keyframe>& keys = chart.m_Keys;
    if (keys.size() < LocalVariables::kChartKeysKept) return;
    const eng::Keyframe last = keys.back();
    // With 512 keys the loop keeps indices 0 to 510, so the newest, 511, is added back: 257
    // remain.
    const bool lastDropped = keys.size() % 2 == 0;
    size_t kept = 0;
    for (size_t i = 0; i < keys.size(); i += 2) keys[kept++] = keys[i];
    keys.resize(kept);
    if (lastDropped) keys.push_back(last);
}
} // namespace

void LocalVariables::InitEconomyChart() {
    m_TotalEarnedMoney = 0;
    m_TotalSpentMoney = 0;
    m_EarnedMoneyChart = {};
    m_SpentMoneyChart = {};
    UpdateEconomyChart(0);
    UpdateEconomyChart(0.5f);
}

void LocalVariables::UpdateEconomyChart(float _time) {
    m_EarnedMoneyChart.AddKey(_time, static_cast<float>(m_TotalEarnedMoney));
    m_SpentMoneyChart.AddKey(_time, static_cast<float>(m_TotalSpentMoney));
    Thin(m_EarnedMoneyChart);
    Thin(m_SpentMoneyChart);
}

} // namespace Vantorix::Data
