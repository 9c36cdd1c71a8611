#pragma once
#include "runner_kit/BaseModifier.h"

namespace Vantorix::RunnerGenerator {

// Ramps the run speed to "Speed" (within its bounds); with m_Recover it ramps back to the
// tuning run speed after "Duration" seconds.
class SpeedModifier : public BaseModifier {
public:
    bool m_Recover = true;
    float m_AccelerationSpeed = 1.0f; // a speed ramp takes 1 / m_AccelerationSpeed seconds
    float m_MaxSpeed = 8.0f;
    float m_MinSpeed = 1.0f;

    template <class V>
    void Fields(V& v) {
        BaseModifier::Fields(v);
        v("m_Recover", m_Recover);
        v("m_AccelerationSpeed", m_AccelerationSpeed);
        v("m_MaxSpeed", m_MaxSpeed);
        v("m_MinSpeed", m_MinSpeed);
    }
    using BaseModifier::StartModify;
    void StartModify(float _speed, float _duration, std::function<void()> _callback = {});
    virtual void SpeedUp();
    virtual void SpeedDown();
    eng::Routine DOModify(Params _params, std::function<void()> _callback) override;
};

} // namespace Vantorix::RunnerGenerator
