#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Color.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/LiveList.h"
#include "platform/serialize/EnumInfo.h"

namespace eng {

class Transform;

struct ParticleBurst {
    float m_Time = 0.0f; // seconds after Play
    int m_Count = 10;
    template <class V>
    void Fields(V& v) {
        v("m_Time", m_Time);
        v("m_Count", m_Count);
    }
};

struct Particle {
    glm::vec3 position{0.0f}; // world space, or the emitter's space when simulating locally
    glm::vec3 velocity{0.0f};
    Color color;
    float size = 1.0f;
    float age = 0.0f, lifetime = 1.0f;
};

// A simple CPU particle emitter simulated in scaled time. Particles start at the emitter
// (inside m_ShapeRadius) and fly in a random direction of the upper hemisphere around the
// emitter's up axis, or along it when m_Spread is 0. Sizes, speeds and lifetimes that are not
// finite numbers (or sizes past kMaxSize) are taken in range, so what is simulated and drawn
// stays finite whatever content says.
class ParticleSystem : public Component, public LiveList<ParticleSystem> {
public:
    enum class SimulationSpace { Local, World };
    static constexpr float kMaxSize = 1e4f;
    static constexpr int kMaxParticlesCap = 100000;

    float m_Duration = 1.0f;
    bool m_Looping = false;
    bool m_PlayOnEnable = true;
    float m_StartLifetime = 1.0f;
    float m_StartSpeed = 5.0f;
    float m_StartSize = 0.2f;
    Color m_StartColor = Color::white();
    float m_GravityModifier = 0.0f;
    int m_MaxParticles = 200;
    float m_RateOverTime = 0.0f;
    std::vector<ParticleBurst> m_Bursts;
    SimulationSpace m_SimulationSpace = SimulationSpace::World;
    float m_ShapeRadius = 0.0f;
    float m_Spread = 1.0f; // 0: straight along up, 1: the whole hemisphere
    // When set, the emitter follows this transform instead of its own object.
    Ref<Transform> m_AttachedTo;

    template <class V>
    void Fields(V& v) {
        v("m_Duration", m_Duration);
        v("m_Looping", m_Looping);
        v("m_PlayOnEnable", m_PlayOnEnable);
        v("m_StartLifetime", m_StartLifetime);
        v("m_StartSpeed", m_StartSpeed);
        v("m_StartSize", m_StartSize);
        v("m_StartColor", m_StartColor);
        v("m_GravityModifier", m_GravityModifier);
        v("m_MaxParticles", m_MaxParticles);
        v("m_RateOverTime", m_RateOverTime);
        v("m_Bursts", m_Bursts);
        v("m_SimulationSpace", m_SimulationSpace);
        v("m_ShapeRadius", m_ShapeRadius);
        v("m_Spread", m_Spread);
        v("m_AttachedTo", m_AttachedTo);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override { Simulate(0.0f, true); }

    void Play();
    // Stops emitting; live particles finish unless `clear`.
    void Stop(bool clear = false);
    void Clear() { m_Particles.clear(); }
    void Emit(int count);
    // Advances by `dt` seconds (scaled frame time when useFrameTime).
    void Simulate(float dt, bool useFrameTime = false);
    // A frozen system shows its particles as they were when it froze, a still picture, while it
    // runs on underneath: the run's random numbers do not depend on what is shown.
    void frozen(bool value);
    bool frozen() const { return m_Frozen; }

    bool isPlaying() const { return m_Playing; }
    bool isEmitting() const { return m_Playing && m_Emitting; }
    bool isAlive() const { return isEmitting() || !m_Particles.empty(); }
    // What is shown (see frozen()).
    int particleCount() const { return static_cast<int>(particles().size()); }
    const std::vector<Particle>& particles() const { return m_Frozen ? m_Shown : m_Particles; }
    int emittedTotal() const { return m_EmittedTotal; }
    float time() const { return m_Time; }

    Color startColor() const { return m_StartColor; }
    void startColor(const Color& c) { m_StartColor = c; }
    void SetEmitterTransform(Transform* t) { m_AttachedTo = t; }
    Transform* emitterTransform() const;

protected:
    // Where new particles start and the axis they fly around, in the space they live in.
    virtual void EmitFrame(glm::vec3& origin, glm::vec3& up) const;
    // Particles that move in the emitter plane's x and y only (a flat canvas).
    virtual bool flat() const { return false; }

private:
    std::vector<Particle> m_Particles;
    std::vector<bool> m_BurstDone;
    float m_Time = 0.0f;
    float m_RateCarry = 0.0f;
    bool m_Playing = false;
    bool m_Frozen = false;
    std::vector<Particle> m_Shown; // while frozen
    bool m_Emitting = false;
    int m_EmittedTotal = 0;
};
ENG_ENUM_NAMES(ParticleSystem::SimulationSpace, Local, World)

} // namespace eng
