/*
 * Runs each flight as a coroutine: the overloads of Fly start DOFly, which sets the animator
 * speed, awaits the lift and then calls the callback.
 */
#include "runner_kit/FlySystem.h"

#include "platform/serialize/TypeRegistry.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::FlySystem, "FlySystem", "Vantorix.RunnerGenerator.FlySystem");

namespace Vantorix::RunnerGenerator {

void FlySystem::Setup() { BaseRunnerSystem::Setup(); }

void FlySystem::Fly() { Fly(m_JumpHeight, m_JumpDuration, false, {}); }
// Landing is a flight to height 0, which also skips the animator speed in DOFly because that is
// set only for positive heights.
void FlySystem::Land() { Fly(0.0f, 0.0f, false, {}); }

void FlySystem::Fly(float _height, float _duration, bool _recover, std::function<void()> _callback) {
    StartRoutine(DOFly(_height, _duration, _recover, std::move(_callback)));
}

eng::Routine FlySystem::DOFly(float _height, float _duration, bool _recover, std::function<void()> _callback) {
    if (_height > 0)
        if (Runner* r = m_Runner.get()) r->SetAnimatorFloat("JumpSpeed", m_JumpSpeed);
    co_await DoLift(_height, _duration, _recover, m_JumpSpeed);
    if (_callback) _callback();
}

} // namespace Vantorix::RunnerGenerator
