/*
 * Passes the pad's height, duration and recover flag to the runner's FlySystem, with an empty last
 * argument.
 */
#include "runner_kit/FlyEffector.h"

#include <cmath>

#include "platform/serialize/TypeRegistry.h"
#include "runner_kit/FlySystem.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::FlyEffector, "FlyEffector", "Vantorix.RunnerGenerator.FlyEffector");

namespace Vantorix::RunnerGenerator {

bool FlyEffector::Affect(Runner& _runner) {
    FlySystem* fly = _runner.m_FlySystem.get();
    if (!fly) {
        MissingSystem(_runner, "m_FlySystem");
        return false;
    }
    fly->Fly(m_JumpHeight, m_EffectDuration, m_Recover, {});
    // Judged from the height alone: a zero, negative or NaN height still calls Fly but counts no
    // pad use.
    return std::isfinite(m_JumpHeight) && m_JumpHeight > 0;
}

} // namespace Vantorix::RunnerGenerator
