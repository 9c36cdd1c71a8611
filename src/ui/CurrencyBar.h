#pragma once
#include <cstdint>

#include "data/GameData.h"
#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/scene/Component.h"
#include "platform/time/Routine.h"
#include "platform/ui/Text.h"

namespace Vantorix::UI {

// A coin counter. Following (m_AutoUpdate, a type other than Specific), it closes a fraction of
// the gap to a coin count of the save data every frame; driven (Specific), it shows what it is
// told, or counts up from one value to another over 1 / m_IncreaseSpeed seconds. The counter is
// display only: it never changes the save data.
class CurrencyBar : public eng::Component {
public:
    eng::Ref<eng::Text> m_CurrencyText;
    eng::Ref<eng::FeedbackPlayer> m_ShowFeedback;
    Vantorix::Data::Local::PlayerDataType m_DataType = Vantorix::Data::Local::PlayerDataType::PersistentData;
    float m_IncreaseSpeed = 0.2f;
    bool m_AutoUpdate = true;
    bool m_PrettyValue = false;

    template <class V>
    void Fields(V& v) {
        v("m_CurrencyText", m_CurrencyText);
        v("m_ShowFeedback", m_ShowFeedback);
        v("m_DataType", m_DataType);
        v("m_IncreaseSpeed", m_IncreaseSpeed);
        v("m_AutoUpdate", m_AutoUpdate);
        v("m_PrettyValue", m_PrettyValue);
    }

    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

    void SetCurrencyText(int64_t _currency);
    void UpdateCurrency(int64_t _currentCurrency, int64_t _targetCurrency);
    eng::Routine DOUpdate(int64_t _currentCurrency, int64_t _targetCurrency);

    int64_t currency() const { return Currency; }

private:
    void UpdateCurrency(bool _lerp);
    int64_t GetCurrency() const;
    int64_t Currency = 0;
};

} // namespace Vantorix::UI
