/*
 * Turns a contact into one request to the runner's speed system: the target is worked out from the
 * speed the follower has at that moment, dropped if it is not finite, and otherwise handed on with
 * its duration and whether the speed is to come back.
 */
#include "runner_kit/SpeedEffector.h"

#include <cmath>
#include <cstdio>

#include "platform/base/Log.h"
#include "platform/serialize/TypeRegistry.h"
#include "runner_kit/Runner.h"
#include "runner_kit/SpeedSystem.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::SpeedEffector, "SpeedEffector", "Vantorix.RunnerGenerator.SpeedEffector");

namespace Vantorix::RunnerGenerator {

// Without a follower the current speed counts as 0. At speed 6 with m_Speed 2 the operators give,
// in order, 8, 4, 12, 3 and 2.
float SpeedEffector::GetSpeed(const Runner& _runner) const {
    const eng::SplineFollower* follower = _runner.m_SplineController.get();
    const float s = follower ? follower->followSpeed() : 0.0f;
    switch (m_Operator) {
    case Operator::Add: return s + m_Speed;
    case Operator::Subtract: return s - m_Speed;
    case Operator::Multiply: return s * m_Speed;
    case Operator::Divide: return s / m_Speed;
    case Operator::Equality: return m_Speed;
    }
    return 0.0f;
}

bool SpeedEffector::Affect(Runner& _runner) {
    SpeedSystem* speed = _runner.m_SpeedSystem.get();
    if (!speed) {
        MissingSystem(_runner, "m_SpeedSystem");
        return false;
    }
    const float target = GetSpeed(_runner);
    // A division by zero would hand the follower an infinity or a NaN; the runner keeps its speed.
    if (!std::isfinite(target)) {
        char value[32];
        std::snprintf(value, sizeof value, "%g", static_cast<double>(m_Speed));
        eng::Log::Error("SpeedEffector '" + gameObject()->name() + "': m_Speed " + value + " with " + eng::EnumName(m_Operator) +
                        " gives no speed; the runner keeps its own");
        return false;
    }
    const eng::SplineFollower* follower = _runner.m_SplineController.get();
    // Read before ChangeSpeed, so the result compares the target with the speed on contact:
    // multiplying by 1 still makes the request but returns false.
    const float before = follower ? follower->followSpeed() : 0.0f;
    speed->ChangeSpeed(target, m_EffectDuration, !m_Continuous, {});
    return target != before;
}

} // namespace Vantorix::RunnerGenerator
