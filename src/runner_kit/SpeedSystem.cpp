#include "runner_kit/SpeedSystem.h"

#include <algorithm>

#include "platform/serialize/TypeRegistry.h"
#include "runner_kit/HorizontalMovementSystem.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::SpeedSystem, "SpeedSystem", "Vantorix.RunnerGenerator.SpeedSystem");

namespace Vantorix::RunnerGenerator {

void SpeedSystem::ChangeSpeed(float _speed, float _duration, bool _recover, std::function<void()> _callback) {
    StartRoutine(DChangeSpeed(_speed, _duration, _recover, std::move(_callback)));
}

eng::Routine SpeedSystem::DChangeSpeed(float _speed, float _duration, bool _recover, std::function<void()> _callback) {
    const float lo = std::min(m_MinSpeed, m_MaxSpeed);
    co_await DOModifySpeed(std::clamp(_speed, lo, m_MaxSpeed));
    if (!_recover) co_return;
    co_await eng::WaitForSeconds(_duration);
    float base = 4.0f;
    if (Runner* r = m_Runner.get())
        if (r->m_MovementSystem) base = r->m_MovementSystem->m_MoveSpeed();
    co_await DOModifySpeed(base);
    if (_callback) _callback();
}

eng::Routine SpeedSystem::DOModifySpeed(float _targetSpeed) { return DoSpeedRamp(_targetSpeed, m_AccelerationSpeed); }

} // namespace Vantorix::RunnerGenerator
