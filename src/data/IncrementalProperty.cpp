/*
 * Steps a property through its level table and reads entries from it; reads clamp a copy of the
 * index, while IncrementValue and ClampIndex change the stored one.
 */
#include "data/IncrementalProperty.h"

#include <algorithm>

#include "core/Logger.h"

namespace Vantorix::IncrementalIdle {

bool IncrementalProperty::IncrementValue() {
    if (m_CurrentValueIndex + 1 < static_cast<int>(m_Values.size())) {
        ++m_CurrentValueIndex;
        return true;
    }
    Vantorix::Core::Logger::Log(m_Id, "Value has reached max value");
    return false;
}

IncrementalValue IncrementalProperty::GetCurrentValue() const { return GetValue(m_CurrentValueIndex); }

// A negative index counts as 0, so -1 gives entry 1. The pointer goes into m_Values and dangles
// once that table reallocates.
const IncrementalValue* IncrementalProperty::GetNextValue() const {
    const int next = std::max(m_CurrentValueIndex, 0) + 1;
    return next < static_cast<int>(m_Values.size()) ? &m_Values[static_cast<size_t>(next)] : nullptr;
}

IncrementalValue IncrementalProperty::GetValue(int _index) const {
    if (m_Values.empty()) return {};
    const int last = static_cast<int>(m_Values.size()) - 1;
    return m_Values[static_cast<size_t>(std::clamp(_index, 0, last))];
}

bool IncrementalProperty::ClampIndex() {
    // An empty table gives 0, keeping std::clamp's bounds in order; with 5 entries, index 7
    // becomes 4.
    const int last = std::max(static_cast<int>(m_Values.size()) - 1, 0);
    const int held = std::clamp(m_CurrentValueIndex, 0, last);
    const bool moved = held != m_CurrentValueIndex;
    m_CurrentValueIndex = held;
    return moved;
}

} // namespace Vantorix::IncrementalIdle
