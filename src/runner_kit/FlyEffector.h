#pragma once
#include "runner_kit/BaseEffector.h"

namespace Vantorix::RunnerGenerator {

// Flies the runner to m_JumpHeight; with m_Recover it lands after m_EffectDuration seconds.
class FlyEffector : public BaseEffector {
public:
    float m_JumpHeight = 3.0f;
    bool m_Recover = true;

    template <class V>
    void Fields(V& v) {
        BaseEffector::Fields(v);
        v("m_JumpHeight", m_JumpHeight);
        v("m_Recover", m_Recover);
    }

protected:
    bool Affect(Runner& _runner) override;
};

} // namespace Vantorix::RunnerGenerator
