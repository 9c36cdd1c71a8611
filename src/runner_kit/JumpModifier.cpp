/*
 * Packs a jump's height and duration into named parameters, then reads them back in a coroutine
 * that awaits the lift before calling the callback.
 */
#include "runner_kit/JumpModifier.h"

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::JumpModifier, "JumpModifier", "Vantorix.RunnerGenerator.JumpModifier");

namespace Vantorix::RunnerGenerator {

void JumpModifier::StartModify(float _jumpHeight, float _duration, std::function<void()> _callback) {
    StartModify(Params{{"Height", _jumpHeight}, {"Duration", _duration}}, std::move(_callback));
}

eng::Routine JumpModifier::DOModify(Params _params, std::function<void()> _callback) {
    float height = 0, duration = 0;
    // A missing parameter ends the routine early, so the callback is not called either.
    if (!ReadParam(_params, "Height", height) || !ReadParam(_params, "Duration", duration)) co_return;
    co_await DOJump(height, duration);
    if (_callback) _callback();
}

// Recover is fixed to true: a jump comes down by itself.
eng::Routine JumpModifier::DOJump(float _height, float _duration) { return DoLift(_height, _duration, true, m_JumpSpeed); }

} // namespace Vantorix::RunnerGenerator
