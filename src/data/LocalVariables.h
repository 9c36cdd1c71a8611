#pragma once
#include <cstddef>
#include <cstdint>

#include "core/SingletonDataAsset.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/serialize/EnumInfo.h"

namespace Vantorix::Data {

enum class ProductionType { Prototype = 0, SoftLaunch = 1, Launch = 2 };
ENG_ENUM_NAMES(ProductionType, Prototype, SoftLaunch, Launch)

// Values that live only while the game runs: the build stage and the coin totals, sampled
// into two charts for balancing. A chart that reaches kChartKeysKept keys drops every other
// one, so a long session keeps its whole course at a coarser step instead of growing.
class LocalVariables : public Vantorix::Core::Utilities::SingletonDataAsset<LocalVariables> {
public:
    ProductionType m_ProductionType = ProductionType::Prototype;
    float m_EconomyChartUpdateFrequency = 5;
    int64_t m_TotalEarnedMoney = 0;
    int64_t m_TotalSpentMoney = 0;
    eng::AnimationCurve m_EarnedMoneyChart;
    eng::AnimationCurve m_SpentMoneyChart;
    static constexpr size_t kChartKeysKept = 512;

    template <class V>
    void Fields(V& v) {
        v("m_ProductionType", m_ProductionType);
        v("m_EconomyChartUpdateFrequency", m_EconomyChartUpdateFrequency);
    }

    void InitEconomyChart();
    void UpdateEconomyChart(float _time);
};

} // namespace Vantorix::Data
