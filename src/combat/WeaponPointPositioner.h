#pragma once
#include "core/EventManager.h"
#include "platform/scene/Component.h"

namespace Vantorix::Game {

// Moves a weapon point sideways with the runner around a rest offset of its own.
class WeaponPointPositioner : public eng::Component {
public:
    float m_Offset = 0;

    template <class V>
    void Fields(V& v) {
        v("m_Offset", m_Offset);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

    // Maps the runner's sideways range -10..10 onto -10..10 with `offset` at the centre.
    static float Map(float runnerX, float offset);

private:
    void Event_OnSoloLevelStart(const Vantorix::Managers::EventParams*);
};

} // namespace Vantorix::Game
