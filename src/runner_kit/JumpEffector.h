#pragma once
#include "runner_kit/BaseEffector.h"

namespace Vantorix::RunnerGenerator {

// Jumps the runner to m_JumpHeight for m_EffectDuration seconds.
class JumpEffector : public BaseEffector {
public:
    float m_JumpHeight = 2.0f;

    template <class V>
    void Fields(V& v) {
        BaseEffector::Fields(v);
        v("m_JumpHeight", m_JumpHeight);
    }

protected:
    bool Affect(Runner& _runner) override;
};

} // namespace Vantorix::RunnerGenerator
