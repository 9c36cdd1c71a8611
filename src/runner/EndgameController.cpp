/*
 * Plays the finish effects at this object's position and switches on the ending camera, either
 * when the LevelCompleteStart event arrives or when EndLineTrigger is called directly. The event
 * is heard only while the component is enabled.
 */
#include "runner/EndgameController.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(EndgameController, "EndgameController");

using Vantorix::Managers::EventListener;
using Vantorix::Managers::EventManager;

void EndgameController::OnEnable() {
    EventManager::StartListening("LevelCompleteStart", EventListener::Of(this, &EndgameController::Event_OnLevelComplete));
}

void EndgameController::OnDisable() {
    // Names the same event, object and method as OnEnable, so the two must change together.
    EventManager::StopListening("LevelCompleteStart", EventListener::Of(this, &EndgameController::Event_OnLevelComplete));
}

void EndgameController::Event_OnLevelComplete(const Vantorix::Managers::EventParams*) { EndLineTrigger(); }

void EndgameController::EndLineTrigger() {
    if (isTriggered) return;
    // Set before the effects play, so a call coming back in from them stops at the check above.
    isTriggered = true;
    if (auto* fb = FinishLineFeedbacks.get()) fb->PlayFeedbacks(transform()->position());
    if (auto* cam = EndingCamera.get()) cam->enabled(true);
}
