/*
 * Declares the system that SpeedEffector asks for a new speed. ChangeSpeed starts the routine and
 * returns no handle to it, while DChangeSpeed is the routine itself, for code that needs to wait
 * for its end.
 */
#pragma once
#include <functional>

#include "runner_kit/BaseMovementSystem.h"

namespace Vantorix::RunnerGenerator {

// Timed, smooth changes of the run speed.
class SpeedSystem : public BaseRunnerSystem {
public:
    float m_AccelerationSpeed = 1.0f;
    float m_MaxSpeed = 8.0f;
    float m_MinSpeed = 1.0f;

    template <class V>
    void Fields(V& v) {
        BaseRunnerSystem::Fields(v);
        v("m_AccelerationSpeed", m_AccelerationSpeed);
        v("m_MaxSpeed", m_MaxSpeed);
        v("m_MinSpeed", m_MinSpeed);
    }
    virtual void ChangeSpeed(float _speed, float _duration, bool _recover, std::function<void()> _callback = {});
    virtual eng::Routine DChangeSpeed(float _speed, float _duration, bool _recover, std::function<void()> _callback);
};

} // namespace Vantorix::RunnerGenerator
