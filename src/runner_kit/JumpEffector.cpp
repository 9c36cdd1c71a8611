/*
 * Passes the effector's height and duration to the runner's jump system, with no completion
 * callback. A runner without that system is reported through MissingSystem and no jump starts.
 */
#include "runner_kit/JumpEffector.h"

#include "platform/serialize/TypeRegistry.h"
#include "runner_kit/JumpSystem.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::JumpEffector, "JumpEffector", "Vantorix.RunnerGenerator.JumpEffector");

namespace Vantorix::RunnerGenerator {

void JumpEffector::Affect(Runner& _runner) {
    JumpSystem* jump = _runner.m_JumpSystem.get();
    if (!jump) return MissingSystem(_runner, "m_JumpSystem");
    jump->Jump(m_JumpHeight, m_EffectDuration, {});
}

} // namespace Vantorix::RunnerGenerator
