#pragma once
#include <cstdint>
#include <string>

#include "platform/ui/Text.h"
#include "runner_kit/Gate.h"

namespace Vantorix::RunnerGenerator {

// A sample gate that shows a label and an operation with a value; the kit does not apply it.
class NumericGate : public Gate {
public:
    enum class Operation : int32_t { Add = 0, Subtract = 1, Multiply = 2, Divide = 3 };

    eng::Ref<eng::Text> m_TypeText;
    eng::Ref<eng::Text> m_NumericText;
    Operation m_Operation = Operation::Add;
    std::string m_GateType;
    float m_Value = 0.0f;

    template <class V>
    void Fields(V& v) {
        Gate::Fields(v);
        v("m_TypeText", m_TypeText);
        v("m_NumericText", m_NumericText);
        v("m_Operation", m_Operation);
        v("m_GateType", m_GateType);
        v("m_Value", m_Value);
    }
    void OnSettingsEdited() override;
    virtual void UpdateGateElements();
    std::string GetOperation() const;
};
ENG_ENUM_NAMES(NumericGate::Operation, Add, Subtract, Multiply, Divide)

} // namespace Vantorix::RunnerGenerator
