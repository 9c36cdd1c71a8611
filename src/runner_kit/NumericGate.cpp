/*
 * Builds a gate's two labels from its settings and refreshes them when the settings are edited.
 */
#include "runner_kit/NumericGate.h"

#include <cstdio>

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::NumericGate, "NumericGate", "Vantorix.RunnerGenerator.NumericGate");

namespace Vantorix::RunnerGenerator {

std::string NumericGate::GetOperation() const {
    switch (m_Operation) {
    case Operation::Subtract: return "-";
    case Operation::Multiply: return "x";
    case Operation::Divide: return "%";
    default: return "+";
    }
}

void NumericGate::UpdateGateElements() {
    char buf[32];
    // Up to seven significant digits are kept and trailing zeros dropped: with Multiply, 2.5 shows
    // as x2.5 and 10 as x10.
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(m_Value));
    if (auto* t = m_TypeText.get()) t->text(m_GateType);
    if (auto* t = m_NumericText.get()) t->text(GetOperation() + buf);
}

void NumericGate::OnSettingsEdited() {
    // An edit refreshes nothing until both labels are assigned.
    if (m_TypeText && m_NumericText) UpdateGateElements();
}

} // namespace Vantorix::RunnerGenerator
