#pragma once
#include <functional>
#include <vector>

#include "platform/animation/AnimationCurve.h"
#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Routine.h"
#include "platform/ui/Text.h"
#include "pooling/ObjectPooler.h"

namespace Vantorix::Plugins::RewardAnimator {

// The reward effect of the completed screen: a batch of pooled coin icons pops out of a spawn
// point, scatters within a circle, then flies one after another to the coin counter. While
// enabled it also counts an amount label up to the level's coins and then empties that count
// (the coins were paid into the wallet when the level was won; the label is display only).
class RewardAnimator : public eng::Component {
public:
    eng::Ref<eng::GameObject> m_SpawnPoint;
    eng::Ref<eng::GameObject> m_TargetPoint;
    eng::Ref<Vantorix::Plugins::Pool::ObjectPooler> m_Pool;
    eng::Ref<eng::Text> m_CurrencyAmountText;
    eng::Ref<eng::FeedbackPlayer> m_SpawnFeedbacks;
    eng::Ref<eng::FeedbackPlayer> m_ReachTargetFeedback;
    float m_SpawnRadius = 150;
    bool m_PrettyValue = true;
    eng::AnimationCurve m_ScaleCurve;
    float m_MoveRadiusSpeed = 4;
    float m_MoveTargetSpeed = 2;
    float m_CurrencyUpdateSpeed = 1;
    float m_BeforeSpawnDelay = 0;
    float m_BeforeMoveDelay = 0;
    float m_PerCurrencyDelay = 0.02f;
    float m_CurrencyUpdateDelay = 1;

    template <class V>
    void Fields(V& v) {
        v("m_SpawnPoint", m_SpawnPoint);
        v("m_TargetPoint", m_TargetPoint);
        v("m_Pool", m_Pool);
        v("m_CurrencyAmountText", m_CurrencyAmountText);
        v("m_SpawnFeedbacks", m_SpawnFeedbacks);
        v("m_ReachTargetFeedback", m_ReachTargetFeedback);
        v("m_SpawnRadius", m_SpawnRadius);
        v("m_PrettyValue", m_PrettyValue);
        v("m_ScaleCurve", m_ScaleCurve);
        v("m_MoveRadiusSpeed", m_MoveRadiusSpeed);
        v("m_MoveTargetSpeed", m_MoveTargetSpeed);
        v("m_CurrencyUpdateSpeed", m_CurrencyUpdateSpeed);
        v("m_BeforeSpawnDelay", m_BeforeSpawnDelay);
        v("m_BeforeMoveDelay", m_BeforeMoveDelay);
        v("m_PerCurrencyDelay", m_PerCurrencyDelay);
        v("m_CurrencyUpdateDelay", m_CurrencyUpdateDelay);
    }

    void OnEnable() override;
    void OnFrame() override;

    void StartAnim(std::function<void()> _onStart, std::function<void()> _onComplete);
    // Effects started and not yet completed.
    int running() const { return _running; }

private:
    eng::Routine DOSpawnCurrency(std::function<void()> _onStart, std::function<void()> _onComplete);
    eng::Routine DOAnim(eng::Ref<eng::GameObject> _obj, float _delay);
    eng::Routine DOMoveToRadius(eng::Ref<eng::GameObject> _obj, float _delay);
    eng::Routine DOMoveToTarget(eng::Ref<eng::GameObject> _obj, float _delay);
    eng::Routine DOUpdateCurrencyText();
    int _running = 0;
    // Set once a reward starts: the amount label jumps to its end, so that only the coin
    // counter counts from then on.
    bool _finishLabel = false;
};

} // namespace Vantorix::Plugins::RewardAnimator
