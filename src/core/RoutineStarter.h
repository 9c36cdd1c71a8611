#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace Vantorix::Core {

// Runs a routine for code that is not a component, on a throw-away host object of the active
// scene; the host goes when the routine ends (or with its scene).
class RoutineStarter : public eng::Component {
public:
    static void Start(eng::Routine routine, const std::string& _name);

private:
    void RunRoutine(eng::Routine routine);
    eng::Routine RunRoutineHelper(eng::Routine routine);
};

} // namespace Vantorix::Core
