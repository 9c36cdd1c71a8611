/*
 * Emits particles from timed bursts and a steady rate, then moves, ages and removes them on the
 * CPU. Play resets the clock, and each Simulate step emits first and moves afterwards, so new
 * particles already travel in the step that creates them. m_Emitting says whether new ones are
 * produced, while m_Playing lasts until the remaining ones have died. Emit can also be called
 * directly, and its particles are simulated even when nothing is playing.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Random.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

ENG_REGISTER_TYPE(eng::ParticleSystem, "ParticleSystem");
ENG_REGISTER_TYPE(eng::UIParticleEmitter, "UIParticleEmitter");

namespace eng {

void ParticleSystem::OnEnable() {
    if (m_PlayOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    m_Playing = false;
    m_Particles.clear();
}

Transform* ParticleSystem::emitterTransform() const {
    if (Transform* t = m_AttachedTo.get()) return t;
    return transform();
}

// Particles still alive from an earlier run are kept; only the clock, the rate remainder and the
// burst marks start over.
void ParticleSystem::Play() {
    m_Playing = true;
    m_Emitting = true;
    m_Time = 0.0f;
    m_RateCarry = 0.0f;
    m_BurstDone.assign(m_Bursts.size(), false);
    // Bursts at time 0 come out at once, so a play followed by a read sees them.
    for (size_t i = 0; i < m_Bursts.size(); ++i)
        if (m_Bursts[i].m_Time <= 0.0f) {
            Emit(m_Bursts[i].m_Count);
            // Marked as done so that the next Simulate does not fire the same burst again.
            m_BurstDone[i] = true;
        }
}

void ParticleSystem::Stop(bool clear) {
    m_Emitting = false;
    if (clear) {
        m_Particles.clear();
        m_Playing = false;
    }
}

void ParticleSystem::Emit(int count) {
    Transform* t = emitterTransform();
    // In local space particles start around zero with +y as up, so their positions stay relative
    // to the emitter.
    const glm::vec3 origin = m_SimulationSpace == SimulationSpace::World && t ? t->position() : glm::vec3(0.0f);
    const glm::vec3 up = m_SimulationSpace == SimulationSpace::World && t ? t->up() : glm::vec3(0, 1, 0);
    // Stops at the particle limit and drops the rest of the request. A negative limit counts as 0.
    for (int i = 0; i < count && static_cast<int>(m_Particles.size()) < std::max(0, m_MaxParticles); ++i) {
        Particle p;
        glm::vec3 dir = Random::OnUnitSphere();
        // Mirrors downward directions into the upper half. As the direction is then at most 90
        // degrees from up, the blend below cannot cancel out. A spread of 0.5 turns a horizontal
        // direction to 45 degrees.
        if (glm::dot(dir, up) < 0) dir = -dir;
        dir = glm::normalize(glm::mix(up, dir, std::clamp(m_Spread, 0.0f, 1.0f)) + glm::vec3(1e-9f));
        p.position = origin + Random::InsideUnitSphere() * m_ShapeRadius;
        p.velocity = dir * m_StartSpeed;
        p.color = m_StartColor;
        p.size = m_StartSize;
        p.lifetime = std::max(1e-3f, m_StartLifetime);
        m_Particles.push_back(p);
        ++m_EmittedTotal;
    }
}

void ParticleSystem::Simulate(float dt, bool useFrameTime) {
    // The dt argument is ignored in this mode. A frame time of zero leaves everything as it was.
    if (useFrameTime) dt = Time::deltaTime();
    if (dt <= 0.0f) return;
    if (m_Playing && m_Emitting) {
        m_Time += dt;
        for (size_t i = 0; i < m_Bursts.size(); ++i)
            if (!m_BurstDone[i] && m_Time >= m_Bursts[i].m_Time) {
                Emit(m_Bursts[i].m_Count);
                m_BurstDone[i] = true;
            }
        // Carries the fraction over to later steps. At a rate of 10 and steps of 0.016 s, each
        // adds 0.16; the seventh reaches 1.12, emits one particle and keeps 0.12.
        m_RateCarry += m_RateOverTime * dt;
        const int n = static_cast<int>(m_RateCarry);
        m_RateCarry -= static_cast<float>(n);
        if (n > 0) Emit(n);
        if (m_Time >= m_Duration) {
            if (m_Looping) {
                // The time beyond the duration is dropped. Bursts at time 0 fire again on the next
                // step, not in this one.
                m_Time = 0.0f;
                m_BurstDone.assign(m_Bursts.size(), false);
            } else {
                m_Emitting = false;
            }
        }
    }
    const glm::vec3 gravity(0.0f, -9.81f * m_GravityModifier, 0.0f);
    for (Particle& p : m_Particles) {
        p.age += dt;
        // Velocity changes before position, so gravity already affects the movement of this step.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    m_Particles.erase(std::remove_if(m_Particles.begin(), m_Particles.end(),
                                     [](const Particle& p) { return p.age >= p.lifetime; }),
                      m_Particles.end());
    if (!m_Emitting && m_Particles.empty()) m_Playing = false;
}

} // namespace eng
