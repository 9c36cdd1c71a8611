#include "ui/CurrencyBar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/Logger.h"
#include "core/PrettyValue.h"
#include "data/PlayerData.h"
#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

namespace Vantorix::UI {

ENG_REGISTER_TYPE(CurrencyBar, "CurrencyBar", "Vantorix.UI.CurrencyBar");

using Vantorix::Data::Local::PlayerData;
using Vantorix::Data::Local::PlayerDataType;

namespace {
// A float blend back to whole coins, truncated toward zero and kept inside the 64-bit range
// (a float of a huge balance may round past it).
int64_t ToCoins(float v) {
    if (!std::isfinite(v)) return v < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    if (v >= 9.2233720368547758e18f) return std::numeric_limits<int64_t>::max();
    if (v <= -9.2233720368547758e18f) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}
} // namespace

int64_t CurrencyBar::GetCurrency() const {
    const PlayerData* pd = PlayerData::Instance();
    if (!pd) return 0;
    return m_DataType == PlayerDataType::TempData ? pd->m_Data->m_InGameCurrencies.m_Coin.m_Value : pd->m_Data->m_Currencies.m_Coin.m_Value;
}

void CurrencyBar::OnEnable() {
    if (m_DataType != PlayerDataType::Specific && !m_AutoUpdate) {
        Currency = GetCurrency();
        SetCurrencyText(Currency);
    }
}

void CurrencyBar::OnFrame() {
    if (PlayerData::Instance() && m_AutoUpdate && m_DataType != PlayerDataType::Specific) UpdateCurrency(true);
}

void CurrencyBar::OnDisable() {
    if (auto* f = m_ShowFeedback.get()) f->ResetFeedbacks();
    else Vantorix::Core::Logger::LogError("CurrencyBar", gameObject()->name() + " has no m_ShowFeedback");
}

void CurrencyBar::UpdateCurrency(bool _lerp) {
    const int64_t target = GetCurrency();
    int64_t next = target;
    if (_lerp) {
        const float c = static_cast<float>(Currency);
        const float k = std::clamp(m_IncreaseSpeed, 0.0f, 1.0f);
        // The extra coin lets the truncated value reach the target when counting up.
        next = Currency <= target ? ToCoins(c + (static_cast<float>(target) + 1.0f - c) * k)
                                  : ToCoins(c + (static_cast<float>(target) - c) * k);
        // Float steps of a large balance may overshoot: never past the target.
        next = Currency <= target ? std::min(next, target) : std::max(next, target);
        // Near the target a step can round to nothing: a coin a frame at the least.
        if (next == Currency && Currency != target) next += Currency < target ? 1 : -1;
    }
    Currency = next;
    SetCurrencyText(next);
}

void CurrencyBar::SetCurrencyText(int64_t _currency) {
    eng::Text* t = m_CurrencyText.get();
    if (!t) return;
    t->text(Vantorix::Core::Data::PrettyValue::CoinText(_currency, m_PrettyValue));
}

void CurrencyBar::UpdateCurrency(int64_t _currentCurrency, int64_t _targetCurrency) {
    StartRoutine(DOUpdate(_currentCurrency, _targetCurrency));
}

eng::Routine CurrencyBar::DOUpdate(int64_t _currentCurrency, int64_t _targetCurrency) {
    // A speed that never gets there shows the end at once.
    if (!(m_IncreaseSpeed > 0) || !std::isfinite(m_IncreaseSpeed)) {
        SetCurrencyText(_targetCurrency);
        co_return;
    }
    float t = 0;
    const float from = static_cast<float>(_currentCurrency);
    const float span = static_cast<float>(_targetCurrency) - from;
    while (t < 1.1f) {
        SetCurrencyText(ToCoins(from + span * std::clamp(t, 0.0f, 1.0f)));
        t += eng::Time::deltaTime() * m_IncreaseSpeed;
        co_await eng::WaitForNextFrame();
    }
    SetCurrencyText(_targetCurrency);
}

} // namespace Vantorix::UI
