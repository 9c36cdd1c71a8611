/*
 * Sets the emitter's frozen flag from the game state on every frame, so a freeze set elsewhere
 * lasts only until the next OnFrame.
 */
#include "runner/ParticlesWaitForPlay.h"

#include "flow/GameManager.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(ParticlesWaitForPlay, "ParticlesWaitForPlay");

namespace {
eng::ParticleSystem* Target(const ParticlesWaitForPlay& c) {
    // Looked up on each call, so a change of m_Particles takes effect at once.
    return c.m_Particles ? c.m_Particles.get() : c.gameObject()->GetComponent<eng::ParticleSystem>();
}
} // namespace

void ParticlesWaitForPlay::OnFrame() {
    using State = Vantorix::Managers::GameManager::State;
    auto* gm = Vantorix::Managers::GameManager::Instance();
    // With no game manager this is false, and the particles simply run.
    const bool waiting = gm && (gm->m_State == State::WaitingTapToPlay || gm->m_State == State::WaitingPlayerAct);
    if (eng::ParticleSystem* ps = Target(*this)) ps->frozen(waiting);
}

void ParticlesWaitForPlay::OnDisable() {
    // Let go of the emitter: switched off, this no longer knows when the wait ends.
    if (eng::ParticleSystem* ps = Target(*this)) ps->frozen(false);
}
