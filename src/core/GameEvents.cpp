/*
 * Keeps each event in a function-local static, built on first use, so listeners can bind
 * regardless of static initialisation order across source files.
 */
#include "core/GameEvents.h"

namespace Vantorix::Managers {

eng::Event<float, eng::Transform*>& GameEvents::CoinsEarned() {
    static eng::Event<float, eng::Transform*> event;
    return event;
}

eng::Event<>& GameEvents::MergeAreaReached() {
    static eng::Event<> event;
    return event;
}

eng::Event<>& GameEvents::MergePhaseStarted() {
    static eng::Event<> event;
    return event;
}

} // namespace Vantorix::Managers
