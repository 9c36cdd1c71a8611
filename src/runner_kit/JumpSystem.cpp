/*
 * Runs each jump as a coroutine: Jump starts DOJump, which sets the animator speed and awaits a
 * lift that recovers by itself.
 */
#include "runner_kit/JumpSystem.h"

#include "platform/serialize/TypeRegistry.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::JumpSystem, "JumpSystem", "Vantorix.RunnerGenerator.JumpSystem");

namespace Vantorix::RunnerGenerator {

void JumpSystem::Jump() { Jump(m_JumpHeight, m_JumpDuration, {}); }

void JumpSystem::Jump(float _height, float _duration, std::function<void()> _callback) {
    StartRoutine(DOJump(_height, _duration, std::move(_callback)));
}

eng::Routine JumpSystem::DOJump(float _height, float _duration, std::function<void()> _callback) {
    if (Runner* r = m_Runner.get()) r->SetAnimatorFloat("JumpSpeed", m_JumpSpeed);
    co_await DoLift(_height, _duration, true, m_JumpSpeed);
    // Called after the whole lift has finished, including the descent, not at the top.
    if (_callback) _callback();
}

} // namespace Vantorix::RunnerGenerator
