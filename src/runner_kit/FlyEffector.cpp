/*
 * Passes the effector's height, duration and recover flag to the runner's fly system, with no
 * completion callback. A runner without that system is reported through MissingSystem and nothing
 * flies.
 */
#include "runner_kit/FlyEffector.h"

#include "platform/serialize/TypeRegistry.h"
#include "runner_kit/FlySystem.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::FlyEffector, "FlyEffector", "Vantorix.RunnerGenerator.FlyEffector");

namespace Vantorix::RunnerGenerator {

void FlyEffector::Affect(Runner& _runner) {
    FlySystem* fly = _runner.m_FlySystem.get();
    if (!fly) return MissingSystem(_runner, "m_FlySystem");
    fly->Fly(m_JumpHeight, m_EffectDuration, m_Recover, {});
}

} // namespace Vantorix::RunnerGenerator
