/*
 * Hands a jump to the runner's jump system and reports whether it counts as an effect.
 */
#include "runner_kit/JumpEffector.h"

#include <cmath>

#include "platform/serialize/TypeRegistry.h"
#include "runner_kit/JumpSystem.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::JumpEffector, "JumpEffector", "Vantorix.RunnerGenerator.JumpEffector");

namespace Vantorix::RunnerGenerator {

bool JumpEffector::Affect(Runner& _runner) {
    JumpSystem* jump = _runner.m_JumpSystem.get();
    if (!jump) {
        MissingSystem(_runner, "m_JumpSystem");
        return false;
    }
    jump->Jump(m_JumpHeight, m_EffectDuration, {});
    // The jump is requested whatever the height, but only a finite height above zero returns true:
    // 2 does, while 0, -1 and NaN do not.
    return std::isfinite(m_JumpHeight) && m_JumpHeight > 0;
}

} // namespace Vantorix::RunnerGenerator
