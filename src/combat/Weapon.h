#pragma once
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

// A weapon model: where its shots leave, and what happens when the model itself runs into
// obstacles and enemies.
class Weapon : public eng::Component {
public:
    eng::Ref<eng::Transform> m_SpawnPoint;

    template <class V>
    void Fields(V& v) {
        v("m_SpawnPoint", m_SpawnPoint);
    }
    bool takesFrameHooks() const override { return false; }
    void OnTriggerEntered(eng::Collider& other) override;
};
