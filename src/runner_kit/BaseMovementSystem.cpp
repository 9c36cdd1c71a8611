/*
 * Wires the runner's helper systems to the shared follower and containers, and supplies the ramps
 * they build on. Setup copies those references from the Runner above; without one they stay unset
 * and the calls that use them do nothing. The ramps are routines that advance once per frame, and
 * DoLift and DoTimedSpeed chain them as ramp out, wait, ramp back.
 */
#include "runner_kit/BaseMovementSystem.h"

#include <algorithm>

#include "data/RemoteVariables.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"
#include "runner_kit/HorizontalMovementSystem.h"
#include "runner_kit/Runner.h"

namespace Vantorix::RunnerGenerator {

void BaseRunnerSystem::Setup() {
    Runner* r = GetComponentInParent<Runner>(true);
    m_Runner = eng::Ref<Runner>(r);
    if (!r) return;
    m_SplineController = r->m_SplineController;
    m_MovementContainer = r->m_MovementContainer;
    m_RotationContainer = r->m_RotationContainer;
}

Runner* BaseRunnerSystem::runner() const { return m_Runner.get(); }

void BaseRunnerSystem::ApplyHeight(float _currentHeight, float _targetHeight, float _time) {
    eng::GameObject* c = m_MovementContainer.get();
    if (!c) return;
    glm::vec3 p = c->transform()->localPosition();
    p.y = _currentHeight + (_targetHeight - _currentHeight) * std::clamp(_time, 0.0f, 1.0f);
    c->transform()->localPosition(p);
}

// _speed is a rate, not a duration: at 2, t reaches 1 after half a second. It must be positive, or
// t never reaches 1.1 and the routine does not end.
eng::Routine BaseRunnerSystem::DoHeightRamp(float _target, float _speed) {
    eng::GameObject* c = m_MovementContainer.get();
    if (!c) co_return;
    // The start height is read once, so the blend stays linear while the container moves.
    const float from = c->transform()->localPosition().y;
    float t = 0.0f;
    // Running on to 1.1 lets the clamp in ApplyHeight give the exact target: with steps of at most
    // 0.1, one pass is sure to fall between 1 and 1.1.
    while (t < 1.1f) {
        ApplyHeight(from, _target, t);
        t += _speed * eng::Time::deltaTime();
        co_await eng::WaitForEndOfFrame();
    }
}

eng::Routine BaseRunnerSystem::DoSpeedRamp(float _target, float _speed) {
    if (!m_SplineController) co_return;
    const float from = m_SplineController->followSpeed();
    float t = 0.0f;
    while (t < 1.1f) {
        // The follower is fetched anew on each pass, because it may have gone while the routine
        // was suspended.
        if (auto* f = m_SplineController.get()) f->followSpeed(from + (_target - from) * std::clamp(t, 0.0f, 1.0f));
        t += _speed * eng::Time::deltaTime();
        co_await eng::WaitForEndOfFrame();
    }
}

eng::Routine BaseRunnerSystem::DoLift(float _height, float _duration, bool _land, float _speed) {
    co_await DoHeightRamp(_height, _speed);
    if (!_land) co_return;
    co_await eng::WaitForSeconds(_duration);
    // Landing goes to local height 0, not to the height the lift began from.
    co_await DoHeightRamp(0.0f, _speed);
}

eng::Routine BaseRunnerSystem::DoTimedSpeed(float _speed, float _min, float _max, float _acceleration, float _duration, bool _recover) {
    // std::clamp needs its low bound not above the high one. With _min 8 and _max 6 both bounds
    // become 6, so _max wins.
    co_await DoSpeedRamp(std::clamp(_speed, std::min(_min, _max), _max), _acceleration);
    if (!_recover) co_return;
    co_await eng::WaitForSeconds(_duration);
    // Looked up after the wait, so a run speed retuned meanwhile is the one returned to; 4 stands
    // in when there is no runner or movement system.
    float base = 4.0f;
    if (Runner* r = m_Runner.get())
        if (r->m_MovementSystem) base = r->m_MovementSystem->m_MoveSpeed();
    co_await DoSpeedRamp(base, _acceleration);
}

float BaseMovementSystem::m_MoveSpeed() const {
    if (auto* rv = Vantorix::Data::Remote::RemoteVariables::Instance()) return rv->m_Parameters.m_RunnerSpeed;
    return 4.0f;
}

Runner* BaseMovementSystem::runner() const { return m_Runner.get(); }

void BaseMovementSystem::Setup() {
    m_Active = false;
    Runner* r = GetComponentInParent<Runner>(true);
    m_Runner = eng::Ref<Runner>(r);
    if (r) {
        m_SplineController = r->m_SplineController;
        m_MovementContainer = r->m_MovementContainer;
        m_RotationContainer = r->m_RotationContainer;
    }
    // Must follow the wiring above, since it sets the follower's speed to 0 and the runner then
    // holds still until StartMove.
    StopMove();
}

void BaseMovementSystem::StartMove() {
    if (m_SplineController) m_SplineController->followSpeed(m_MoveSpeed());
    m_Active = true;
}

void BaseMovementSystem::StopMove() {
    if (m_SplineController) m_SplineController->followSpeed(0.0f);
    m_Active = false;
}

void BaseMovementSystem::MovementMode(eng::Spline::Direction direction) {
    if (m_SplineController) m_SplineController->direction(direction);
}

} // namespace Vantorix::RunnerGenerator
