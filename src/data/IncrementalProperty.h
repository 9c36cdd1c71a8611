#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/AnimationCurve.h"

namespace Vantorix::IncrementalIdle {

// One level of a property: the coins to reach it and the value while it is current.
struct IncrementalValue {
    int64_t m_Cost = 0;
    float m_Value = 0;
    template <class V>
    void Fields(V& v) {
        v("m_Cost", m_Cost);
        v("m_Value", m_Value);
    }
    friend bool operator==(const IncrementalValue&, const IncrementalValue&) = default;
};

struct StaminaValue : IncrementalValue {
    float m_MaxStamina = 0;
    template <class V>
    void Fields(V& v) {
        IncrementalValue::Fields(v);
        v("m_MaxStamina", m_MaxStamina);
    }
};

// An upgradeable property: a table of levels and the current one.
class IncrementalProperty {
public:
    std::string m_Id;
    int m_MaxCost = 0;
    float m_MaxValue = 0;
    eng::AnimationCurve m_CostCurve;
    eng::AnimationCurve m_ValueCurve;
    int m_CurrentValueIndex = 0;
    std::vector<IncrementalValue> m_Values;

    template <class V>
    void Fields(V& v) {
        v("m_Id", m_Id);
        v("m_MaxCost", m_MaxCost);
        v("m_MaxValue", m_MaxValue);
        v("m_CostCurve", m_CostCurve);
        v("m_ValueCurve", m_ValueCurve);
        v("m_CurrentValueIndex", m_CurrentValueIndex);
        v("m_Values", m_Values);
    }

    bool IncrementValue();
    // The entry at the current level. The index is held inside the table, so an index saved
    // against a longer table reads the last entry. An empty table reads a zero entry.
    IncrementalValue GetCurrentValue() const;
    // The next entry, or null at the last level.
    const IncrementalValue* GetNextValue() const;
    IncrementalValue GetValue(int _index) const;
    // Keeps m_CurrentValueIndex inside the table; true when it had to move.
    bool ClampIndex();
};

} // namespace Vantorix::IncrementalIdle
