#include "data/LocalVariables.h"

#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Data {

ENG_REGISTER_TYPE(LocalVariables, "LocalVariables", "Vantorix.Data.LocalVariables");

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
}

} // namespace Vantorix::Data
