#pragma once
#include <cstdint>

#include "platform/serialize/EnumInfo.h"
#include "runner_kit/BaseEffector.h"

namespace Vantorix::RunnerGenerator {

// Changes the run speed by m_Operator and m_Speed from the speed the runner has on contact;
// unless m_Continuous, the speed returns to the run speed after m_EffectDuration seconds.
class SpeedEffector : public BaseEffector {
public:
    enum class Operator : int32_t { Add = 0, Subtract = 1, Multiply = 2, Divide = 3, Equality = 4 };

    float m_Speed = 1.0f;
    bool m_Continuous = false;
    Operator m_Operator = Operator::Add;

    template <class V>
    void Fields(V& v) {
        BaseEffector::Fields(v);
        v("m_Speed", m_Speed);
        v("m_Continuous", m_Continuous);
        v("m_Operator", m_Operator);
    }
    // The requested speed from the follower's current one.
    float GetSpeed(const Runner& _runner) const;

protected:
    bool Affect(Runner& _runner) override;
};
ENG_ENUM_NAMES(SpeedEffector::Operator, Add, Subtract, Multiply, Divide, Equality)

} // namespace Vantorix::RunnerGenerator
