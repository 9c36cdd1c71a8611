#pragma once
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

class HandWeaponController;

// A weapon slot of the exit figure and the hand weapon mounted in it.
class Slot : public eng::Component {
public:
    eng::Ref<HandWeaponController> m_Weapon;

    template <class V>
    void Fields(V& v) {
        v("m_Weapon", m_Weapon);
    }
    bool takesFrameHooks() const override { return false; }
};
