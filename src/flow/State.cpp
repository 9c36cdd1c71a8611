/*
 * Passes a level-loop state's run and its reset on to the linked action, and registers the state
 * and state database types by name.
 */
#include "flow/State.h"

#include "core/Logger.h"
#include "flow/LevelLoopStateDB.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Core::LevelLoop {

ENG_REGISTER_TYPE(State, "State", "Vantorix.Core.LevelLoop.State");

eng::Routine State::DoAction() {
    StateAction* action = m_Action.get();
    if (!action) {
        Vantorix::Core::Logger::LogError(name(), "Action Can Not Be Null");
        // A state without an action still lasts one frame instead of ending at once.
        co_await eng::WaitForNextFrame();
        co_return;
    }
    co_await action->Action();
}

void State::Reset() {
    if (StateAction* action = m_Action.get()) action->Reset();
}

} // namespace Vantorix::Core::LevelLoop

namespace Vantorix::LevelLoop {
ENG_REGISTER_TYPE(LevelLoopStateDB, "LevelLoopStateDB", "Vantorix.LevelLoop.LevelLoopStateDB");
}
