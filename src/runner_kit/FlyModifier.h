#pragma once
#include "runner_kit/BaseModifier.h"
#include "runner_kit/Runner.h"

namespace Vantorix::RunnerGenerator {

// Flies the character to "Height"; with "Recover" it lands again after "Duration" seconds.
class FlyModifier : public BaseModifier {
public:
    float m_JumpSpeed = 2.0f; // each height ramp takes 1 / m_JumpSpeed seconds
    Runner::AnimationState m_LastState = Runner::AnimationState::Running;

    template <class V>
    void Fields(V& v) {
        BaseModifier::Fields(v);
        v("m_JumpSpeed", m_JumpSpeed);
        v("m_LastState", m_LastState);
    }
    using BaseModifier::StartModify;
    virtual void StartModify(float _flyHeight, float _duration, bool _recover, std::function<void()> _callback = {});
    eng::Routine DOModify(Params _params, std::function<void()> _callback) override;
};

} // namespace Vantorix::RunnerGenerator
