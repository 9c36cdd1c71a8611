#pragma once
#include <functional>

#include "runner_kit/BaseMovementSystem.h"

namespace Vantorix::RunnerGenerator {

// Lifts the character to a height, holds it there and puts it down on the ground again.
class JumpSystem : public BaseRunnerSystem {
public:
    float m_JumpSpeed = 2.0f;
    float m_JumpHeight = 2.0f;
    float m_JumpDuration = 0.2f;

    template <class V>
    void Fields(V& v) {
        BaseRunnerSystem::Fields(v);
        v("m_JumpSpeed", m_JumpSpeed);
        v("m_JumpHeight", m_JumpHeight);
        v("m_JumpDuration", m_JumpDuration);
    }
    virtual void Jump();
    virtual void Jump(float _height, float _duration, std::function<void()> _callback = {});
    virtual eng::Routine DOJump(float _height, float _duration, std::function<void()> _callback);
};

} // namespace Vantorix::RunnerGenerator
