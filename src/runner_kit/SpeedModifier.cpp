/*
 * Packs speed requests into named parameters, which DOModify reads back before it awaits the timed
 * change.
 */
#include "runner_kit/SpeedModifier.h"

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::SpeedModifier, "SpeedModifier", "Vantorix.RunnerGenerator.SpeedModifier");

namespace Vantorix::RunnerGenerator {

void SpeedModifier::StartModify(float _speed, float _duration, std::function<void()> _callback) {
    StartModify(Params{{"Speed", _speed}, {"Duration", _duration}}, std::move(_callback));
}

void SpeedModifier::SpeedUp() { StartModify(Params{{"Speed", 10.0f}, {"Duration", 2.0f}}, {}); }
void SpeedModifier::SpeedDown() { StartModify(Params{{"Speed", 1.0f}, {"Duration", 2.0f}}, {}); }

eng::Routine SpeedModifier::DOModify(Params _params, std::function<void()> _callback) {
    float speed = 0, duration = 0;
    // If either value cannot be read, the routine ends before any speed change and the callback
    // does not run.
    if (!ReadParam(_params, "Speed", speed) || !ReadParam(_params, "Duration", duration)) co_return;
    co_await DoTimedSpeed(speed, m_MinSpeed, m_MaxSpeed, m_AccelerationSpeed, duration, m_Recover);
    // The callback marks the end of a recovered change, so with m_Recover off it is not called.
    if (m_Recover && _callback) _callback();
}

} // namespace Vantorix::RunnerGenerator
