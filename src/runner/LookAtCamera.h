#pragma once
#include "platform/scene/Component.h"

// Turns its object after every frame so that its forward axis points away from the main camera:
// labels and bars on it face the player.
class LookAtCamera : public eng::Component {
public:
    bool takesFrameHooks() const override { return true; }
    // Its turn is worked out anew from where it and the camera stand, so one that skipped frames
    // far away faces the camera again at its next.
    bool mayDoze() const override { return true; }
    void OnAfterFrame() override;
};
