#pragma once
#include "platform/base/Ref.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"

// Freezes the look of a looping emitter while the game waits for the player to start
// (tap-to-play and the upgrade screen): its sparkles stay where they are, so the waiting screen
// is a still picture the window need not draw again, and they move on as the run starts.
class ParticlesWaitForPlay : public eng::Component {
public:
    eng::Ref<eng::ParticleSystem> m_Particles; // null: the one on this object

    template <class V>
    void Fields(V& v) {
        v("m_Particles", m_Particles);
    }
    void OnFrame() override;
    void OnDisable() override;
};
