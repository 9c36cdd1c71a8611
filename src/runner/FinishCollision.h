#pragma once
#include "platform/scene/Component.h"

// The finish line met by the exit figure's weapons: the bonus stretch begins.
class FinishCollision : public eng::Component {
public:
    bool takesFrameHooks() const override { return false; }
    void OnTriggerEntered(eng::Collider& other) override;
};
