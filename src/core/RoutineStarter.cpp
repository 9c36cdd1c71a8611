/*
 * Runs a routine on a component and destroys the hosting object once the routine finishes. Start
 * creates a fresh named object for this, while RunRoutine uses the object the component is already
 * on.
 */
#include "core/RoutineStarter.h"

#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Core {

ENG_REGISTER_TYPE(RoutineStarter, "RoutineStarter", "Vantorix.Core.RoutineStarter");

void RoutineStarter::Start(eng::Routine routine, const std::string& _name) {
    eng::GameObject* host = eng::GameObject::Create(_name + "_routine");
    auto* starter = host->AddComponent<RoutineStarter>();
    starter->StartRoutine(starter->RunRoutineHelper(std::move(routine)));
}

// The component's own object goes away when the routine ends, along with everything else on it.
void RoutineStarter::RunRoutine(eng::Routine routine) { StartRoutine(RunRoutineHelper(std::move(routine))); }

eng::Routine RoutineStarter::RunRoutineHelper(eng::Routine routine) {
    co_await routine;
    eng::Object::Destroy(gameObject());
}

} // namespace Vantorix::Core
