#pragma once
#include "runner_kit/BaseModifier.h"

namespace Vantorix::RunnerGenerator {

// Jumps the character to "Height", holds "Duration" seconds and brings it down to the ground.
// Unlike the jump system it leaves the animator alone.
class JumpModifier : public BaseModifier {
public:
    float m_JumpSpeed = 2.0f;

    template <class V>
    void Fields(V& v) {
        BaseModifier::Fields(v);
        v("m_JumpSpeed", m_JumpSpeed);
    }
    using BaseModifier::StartModify;
    void StartModify(float _jumpHeight, float _duration, std::function<void()> _callback = {});
    eng::Routine DOModify(Params _params, std::function<void()> _callback) override;
    virtual eng::Routine DOJump(float _height, float _duration);
};

} // namespace Vantorix::RunnerGenerator
