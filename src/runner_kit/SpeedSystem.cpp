/*
 * Starts a timed speed change as a routine, using this component's own bounds and acceleration.
 */
#include "runner_kit/SpeedSystem.h"

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::SpeedSystem, "SpeedSystem", "Vantorix.RunnerGenerator.SpeedSystem");

namespace Vantorix::RunnerGenerator {

void SpeedSystem::ChangeSpeed(float _speed, float _duration, bool _recover, std::function<void()> _callback) {
    StartRoutine(DChangeSpeed(_speed, _duration, _recover, std::move(_callback)));
}

eng::Routine SpeedSystem::DChangeSpeed(float _speed, float _duration, bool _recover, std::function<void()> _callback) {
    co_await DoTimedSpeed(_speed, m_MinSpeed, m_MaxSpeed, m_AccelerationSpeed, _duration, _recover);
    // Runs after the whole timed change has been awaited, and only if recovery was asked for; a
    // lasting change ends without a callback.
    if (_recover && _callback) _callback();
}

} // namespace Vantorix::RunnerGenerator
