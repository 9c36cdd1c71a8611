/*
 * Marks the ending as reached, plays the finish effects at this object's position and enables the
 * ending camera; either reference may be unset.
 */
#include "runner/EndgameController.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(EndgameController, "EndgameController");

void EndgameController::EndLineTrigger() {
    isTriggered = true;
    if (auto* fb = FinishLineFeedbacks.get()) fb->PlayFeedbacks(transform()->position());
    if (auto* cam = EndingCamera.get()) cam->enabled(true);
}
