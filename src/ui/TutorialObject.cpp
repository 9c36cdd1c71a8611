/*
 * Lets the two tutorial events show or hide a hint chosen by the "id" in their parameters. Setup,
 * run on each enable, hides the hint and subscribes it; OnDestroy unsubscribes it.
 */
#include "ui/TutorialObject.h"

#include <string>

#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::UI {

using Vantorix::Managers::EventListener;
using Vantorix::Managers::EventManager;

ENG_REGISTER_TYPE(TutorialObject, "TutorialObject", "Vantorix.UI.TutorialObject");

// Adding and removing each build a fresh listener, so the receiver and this name must stay the
// same in both; the lambda cannot serve for comparison.
EventListener TutorialObject::ShowListener() {
    return EventListener(this, "TutorialObject.Show", [this](const EventParams* p) { Show(p); });
}
EventListener TutorialObject::HideListener() {
    return EventListener(this, "TutorialObject.Hide", [this](const EventParams* p) { Hide(p); });
}

void TutorialObject::Setup() {
    Tutorial::Setup();
    // The hint keeps listening while disabled, but only once, and never after it is gone:
    // the bus holds the receiver by address.
    EventManager::StopListening("OnTutorialShow", ShowListener());
    EventManager::StopListening("OnTutorialHide", HideListener());
    EventManager::StartListening("OnTutorialShow", ShowListener());
    EventManager::StartListening("OnTutorialHide", HideListener());
}

void TutorialObject::OnDestroy() {
    EventManager::StopListening("OnTutorialShow", ShowListener());
    EventManager::StopListening("OnTutorialHide", HideListener());
}

// Null parameters or a missing "id" match no hint. any_cast needs the exact stored type, so an id
// stored as a literal (const char*) is tried apart from std::string, and a null pointer is ruled
// out before the comparison.
bool TutorialObject::Matches(const EventParams* _params) const {
    if (!_params) return false;
    auto it = _params->find("id");
    if (it == _params->end()) return false;
    if (const auto* s = std::any_cast<std::string>(&it->second)) return *s == m_Id;
    if (const auto* c = std::any_cast<const char*>(&it->second)) return *c && m_Id == *c;
    return false;
}

void TutorialObject::Show(const EventParams* _params) {
    if (Matches(_params)) Show();
}

void TutorialObject::Hide(const EventParams* _params) {
    if (Matches(_params)) Hide();
}

} // namespace Vantorix::UI
