#pragma once
#include "platform/assets/Asset.h"
#include "platform/base/Ref.h"
#include "platform/time/Routine.h"

namespace Vantorix::Core::LevelLoop {

// What a state of the level loop does; the state is busy until the routine ends.
class StateAction : public eng::Asset {
public:
    virtual eng::Routine Action() = 0;
    // Back to the start values, links the action owns included.
    virtual void Reset() = 0;

    template <class V>
    void Fields(V&) {}
};

// A state of the level loop. Its name forms the event names: name + "Start" / "End".
class State : public eng::Asset {
public:
    eng::Ref<StateAction> m_Action;
    eng::Ref<State> m_NextState;
    float m_StartDelay = 0;
    float m_EndDelay = 0;

    template <class V>
    void Fields(V& v) {
        v("m_Action", m_Action);
        v("m_NextState", m_NextState);
        v("m_StartDelay", m_StartDelay);
        v("m_EndDelay", m_EndDelay);
    }

    eng::Routine DoAction();
    void Reset();
};

} // namespace Vantorix::Core::LevelLoop
