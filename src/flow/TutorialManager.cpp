/*
 * Passes tutorial requests on as bus events that carry the tutorial's id under "id", so callers
 * need no reference to the objects that react.
 */
#include "flow/TutorialManager.h"

#include "core/EventManager.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Managers {

ENG_REGISTER_TYPE(TutorialManager, "TutorialManager", "Vantorix.Managers.TutorialManager");

void TutorialManager::ShowTutorial(const std::string& _id) { EventManager::TriggerEvent("OnTutorialShow", EventParams{{"id", _id}}); }

void TutorialManager::HideTutorial(const std::string& _id) { EventManager::TriggerEvent("OnTutorialHide", EventParams{{"id", _id}}); }

} // namespace Vantorix::Managers
