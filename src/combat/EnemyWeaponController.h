#pragma once
#include "platform/scene/Component.h"

// Marks an enemy's rifle object.
class EnemyWeaponController : public eng::Component {
public:
    bool takesFrameHooks() const override { return false; }
};
