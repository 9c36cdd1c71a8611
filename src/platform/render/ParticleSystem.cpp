#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Random.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

ENG_REGISTER_TYPE(eng::ParticleSystem, "ParticleSystem");

namespace eng {

namespace {
// A number from content: what is not finite becomes `fallback`, the rest is held in range.
float Sane(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }
} // namespace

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

void ParticleSystem::EmitFrame(glm::vec3& origin, glm::vec3& up) const {
    Transform* t = emitterTransform();
    const bool world = m_SimulationSpace == SimulationSpace::World && t;
    origin = world ? t->position() : glm::vec3(0.0f);
    up = world ? t->up() : glm::vec3(0, 1, 0);
}

void ParticleSystem::frozen(bool value) {
    if (value == m_Frozen) return;
    m_Frozen = value;
    if (value) m_Shown = m_Particles;
    else m_Shown.clear();
}

void ParticleSystem::Emit(int count) {
    glm::vec3 origin, up;
    EmitFrame(origin, up);
    const bool planar = flat();
    const int cap = std::clamp(m_MaxParticles, 0, kMaxParticlesCap);
    const float speed = Sane(m_StartSpeed, -1e6f, 1e6f, 0.0f);
    const float size = Sane(m_StartSize, 0.0f, kMaxSize, 0.0f);
    const float lifetime = Sane(m_StartLifetime, 1e-3f, 1e6f, 1e-3f);
    for (int i = 0; i < count && static_cast<int>(m_Particles.size()) < cap; ++i) {
        Particle p;
        glm::vec3 dir = Random::OnUnitSphere();
        glm::vec3 offset = Random::InsideUnitSphere() * Sane(m_ShapeRadius, 0.0f, kMaxSize, 0.0f);
        if (planar) {
            // The same draws as in space, laid into the plane, so a run's random numbers do not
            // depend on where its emitters live.
            dir.z = 0.0f;
            offset.z = 0.0f;
            if (glm::dot(dir, dir) < 1e-12f) dir = up;
            dir = glm::normalize(dir);
        }
        if (glm::dot(dir, up) < 0) dir = -dir;
        dir = glm::normalize(glm::mix(up, dir, Sane(m_Spread, 0.0f, 1.0f, 1.0f)) + glm::vec3(1e-9f));
        if (planar) dir.z = 0.0f; // the nudge above, not a way out of the plane
        p.position = origin + offset;
        p.velocity = dir * speed;
        p.color = m_StartColor;
        p.size = size;
        p.lifetime = lifetime;
        m_Particles.push_back(p);
        ++m_EmittedTotal;
    }
}

void ParticleSystem::Simulate(float dt, bool useFrameTime) {
    if (!m_Playing && m_Particles.empty()) return; // nothing to emit or move
    if (useFrameTime) dt = Time::deltaTime();
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    if (m_Playing && m_Emitting) {
        m_Time += dt;
        for (size_t i = 0; i < m_Bursts.size(); ++i)
            if (!m_BurstDone[i] && m_Time >= m_Bursts[i].m_Time) {
                Emit(m_Bursts[i].m_Count);
                m_BurstDone[i] = true;
            }
        // Held to what the system can take, so a huge or broken rate neither overflows the count
        // nor piles up.
        m_RateCarry = Sane(m_RateCarry + m_RateOverTime * dt, 0.0f, static_cast<float>(kMaxParticlesCap), 0.0f);
        const int n = static_cast<int>(m_RateCarry);
        m_RateCarry -= static_cast<float>(n);
        if (n > 0) Emit(n);
        if (!(m_Time < m_Duration)) { // a duration that is not a number ends at once
            if (m_Looping) {
                m_Time = 0.0f;
                m_BurstDone.assign(m_Bursts.size(), false);
            } else {
                m_Emitting = false;
            }
        }
    }
    const glm::vec3 gravity(0.0f, -9.81f * Sane(m_GravityModifier, -1e4f, 1e4f, 0.0f), 0.0f);
    for (Particle& p : m_Particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    m_Particles.erase(std::remove_if(m_Particles.begin(), m_Particles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                      m_Particles.end());
    if (!m_Emitting && m_Particles.empty()) m_Playing = false;
}

} // namespace eng
