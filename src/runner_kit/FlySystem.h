#pragma once
#include <functional>

#include "runner_kit/BaseMovementSystem.h"

namespace Vantorix::RunnerGenerator {

// Lifts the character to a height and keeps it there until told to land.
class FlySystem : public BaseRunnerSystem {
public:
    float m_JumpHeight = 3.0f;
    float m_JumpDuration = 1.0f;
    float m_JumpSpeed = 2.0f;

    template <class V>
    void Fields(V& v) {
        BaseRunnerSystem::Fields(v);
        v("m_JumpHeight", m_JumpHeight);
        v("m_JumpDuration", m_JumpDuration);
        v("m_JumpSpeed", m_JumpSpeed);
    }
    void Setup() override;
    virtual void Fly();
    virtual void Land();
    virtual void Fly(float _height, float _duration, bool _recover, std::function<void()> _callback = {});
    virtual eng::Routine DOFly(float _height, float _duration, bool _recover, std::function<void()> _callback);
};

} // namespace Vantorix::RunnerGenerator
