/*
 * Carries a fly request as named parameters: the typed overload packs height, duration and recover
 * flag, and the routine unpacks them, prepares the animator for a climb and awaits the lift before
 * it reports back.
 */
#include "runner_kit/FlyModifier.h"

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::FlyModifier, "FlyModifier", "Vantorix.RunnerGenerator.FlyModifier");

namespace Vantorix::RunnerGenerator {

void FlyModifier::StartModify(float _flyHeight, float _duration, bool _recover, std::function<void()> _callback) {
    StartModify(Params{{"Height", _flyHeight}, {"Duration", _duration}, {"Recover", _recover}}, std::move(_callback));
}

eng::Routine FlyModifier::DOModify(Params _params, std::function<void()> _callback) {
    float height = 0, duration = 0;
    bool recover = false;
    // The keys must match those packed by StartModify. If one cannot be read the routine ends
    // here, and the callback is not run.
    if (!ReadParam(_params, "Height", height) || !ReadParam(_params, "Duration", duration) || !ReadParam(_params, "Recover", recover))
        co_return;
    if (height > 0)
        if (Runner* r = m_Runner.get()) {
            m_LastState = r->m_AnimState;
            r->SetAnimatorFloat("JumpSpeed", m_JumpSpeed);
        }
    co_await DoLift(height, duration, recover, m_JumpSpeed);
    if (_callback) _callback();
}

} // namespace Vantorix::RunnerGenerator
