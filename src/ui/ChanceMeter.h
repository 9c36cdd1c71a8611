#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/CollisionEmitter.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"
#include "platform/time/Routine.h"
#include "platform/ui/Text.h"
#include "ui/CoreButton.h"

namespace Vantorix::UI {

// The multiplier meter of the completed screen: an indicator swings back and forth over a row of
// multiplier zones. Claiming stops it and grants the base reward times the zone under the
// indicator; collecting (its button shows after a delay) grants the base reward. Either is
// raised once per set-up, however often the buttons are pressed.
class ChanceMeter : public eng::Component {
public:
    struct Multiplier {
        eng::Ref<eng::Collider2D> m_Collider;
        int m_Value = 1;
        template <class V>
        void Fields(V& v) {
            v("m_Collider", m_Collider);
            v("m_Value", m_Value);
        }
    };

    std::function<void(int64_t)> onRewardClaimed;
    std::function<void(int64_t)> onRewardCollected;

    eng::Ref<eng::GameObject> m_Container;
    eng::Ref<Vantorix::Core::CollisionEmitter> m_SelectorCollisionEmitter;
    eng::Ref<eng::Transform> m_Indicator;
    eng::Ref<eng::Transform> m_StartPos;
    eng::Ref<eng::Transform> m_EndPos;
    eng::Ref<eng::FeedbackPlayer> m_OnChangeValueFeedback;
    eng::Ref<Vantorix::Core::UI::CoreButton> m_BtnClaim;
    eng::Ref<Vantorix::Core::UI::CoreButton> m_BtnCollect;
    eng::Ref<eng::Text> m_RewardMultiplierText;
    eng::Ref<eng::Text> m_BonusRewardText;
    eng::Ref<eng::Text> m_RewardText;
    std::vector<Multiplier> m_Multipliers;
    bool m_IsWorking = false;
    eng::AnimationCurve m_IndicatorCurve;
    int64_t m_BaseReward = 0;
    bool m_PrettyValue = false;

    template <class V>
    void Fields(V& v) {
        v("m_Container", m_Container);
        v("m_SelectorCollisionEmitter", m_SelectorCollisionEmitter);
        v("m_Indicator", m_Indicator);
        v("m_StartPos", m_StartPos);
        v("m_EndPos", m_EndPos);
        v("m_OnChangeValueFeedback", m_OnChangeValueFeedback);
        v("m_BtnClaim", m_BtnClaim);
        v("m_BtnCollect", m_BtnCollect);
        v("m_RewardMultiplierText", m_RewardMultiplierText);
        v("m_BonusRewardText", m_BonusRewardText);
        v("m_RewardText", m_RewardText);
        v("m_Multipliers", m_Multipliers);
        v("m_IsWorking", m_IsWorking);
        v("m_IndicatorCurve", m_IndicatorCurve);
        v("m_BaseReward", m_BaseReward);
        v("m_PrettyValue", m_PrettyValue);
    }
    bool takesFrameHooks() const override { return false; }

    // Read through to the tuning record.
    float m_IndicatorSpeed() const;
    void m_IndicatorSpeed(float value);
    float m_BtnCollectShowDelay() const;
    void m_BtnCollectShowDelay(float value);

    void OnDisable() override;

    void Setup(int64_t _reward);
    void StartMeter(int64_t _reward);
    void StopMeter();
    void OnBtnClickRewardClaim();
    void OnBtnClickRewardCollect();

    int selectedMultiplyValue() const { return m_SelectedMultiplyValue; }
    // The indicator's place along the swing (0 start .. 1 end) and its direction (+1 or -1).
    float sweep() const { return _t; }
    int direction() const { return _forward ? 1 : -1; }
    bool rewardRaised() const { return _rewardRaised; }
    // How many zone handlers the emitter holds from this meter (one at most).
    int zoneHandlerRegistrations() const { return _zoneHandlerRegistered ? 1 : 0; }
    // The claim's amount: base reward times the zone under the indicator, held at the 64-bit limit.
    int64_t BonusReward() const;

private:
    void OnMultiplierChanged(eng::Collider2D& _collider, eng::GameObject* _obj);
    void Select(const Multiplier& _zone);
    std::string RewardString(int64_t _reward) const;
    const Multiplier* ZoneUnderIndicator() const;
    eng::Routine DoIndicator();

    int m_SelectedMultiplyValue = 2;
    eng::RoutineId _indicatorRoutine{};
    float _t = 0;
    bool _forward = true;
    bool _rewardRaised = false;
    bool _zoneHandlerRegistered = false;
    int _setupCount = 0;
};

} // namespace Vantorix::UI
