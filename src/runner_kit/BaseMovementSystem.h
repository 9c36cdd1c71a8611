#pragma once
#include <functional>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/SplineFollower.h"

namespace Vantorix::RunnerGenerator {

class Runner;

// Base of the runner's helper systems: they find the runner above them on their first frame.
class BaseRunnerSystem : public eng::Component {
public:
    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
    }
    void OnFirstFrame() override { Setup(); }
    virtual void Setup();
    bool takesFrameHooks() const override { return true; }

    Runner* runner() const;

protected:
    eng::Ref<eng::SplineFollower> m_SplineController;
    eng::Ref<Runner> m_Runner;
    eng::Ref<eng::GameObject> m_MovementContainer;
    eng::Ref<eng::GameObject> m_RotationContainer;

    // Sets the movement container's local y to the blend at _time (clamped); x and z stay.
    void ApplyHeight(float _currentHeight, float _targetHeight, float _time);
    // The shared height ramp: from the current height towards _target, t growing by
    // speed x frame time while below 1.1, one step per end of frame.
    eng::Routine DoHeightRamp(float _target, float _speed);
    // The shared speed ramp on the follower.
    eng::Routine DoSpeedRamp(float _target, float _speed);
};

// Base of the system that owns the forward run.
class BaseMovementSystem : public eng::Component {
public:
    bool m_Active = false;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("m_Active", m_Active);
    }
    // The tuning run speed.
    float m_MoveSpeed() const;

    void OnFirstFrame() override { Setup(); }
    virtual void Setup();
    virtual void StartMove();
    virtual void StopMove();
    virtual void MovementMode(eng::Spline::Direction direction);

    Runner* runner() const;

protected:
    eng::Ref<eng::SplineFollower> m_SplineController;
    eng::Ref<eng::GameObject> m_MovementContainer;
    eng::Ref<eng::GameObject> m_RotationContainer;
    eng::Ref<Runner> m_Runner;
};

} // namespace Vantorix::RunnerGenerator
