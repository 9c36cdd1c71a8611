#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/EnumInfo.h"

namespace eng {

class RopeAttachment;
class Rigidbody;

struct RopeParticle {
    glm::vec3 position{0.0f};
    glm::vec3 previous{0.0f};
    float invMass = 1.0f;
};

// A structural element: the distance constraint between two neighbouring particles.
struct RopeElement {
    int m_Particle1 = 0;
    int m_Particle2 = 1;
    float m_RestLength = 0.1f;
    bool m_Torn = false;
    template <class V>
    void Fields(V& v) {
        v("m_Particle1", m_Particle1);
        v("m_Particle2", m_Particle2);
        v("m_RestLength", m_RestLength);
        v("m_Torn", m_Torn);
    }
};

// A verlet particle rope from m_Start to m_End (local to its object), stepped at the physics
// rate. Attachments pin particles to transforms; elements can tear, on demand or when
// stretched past m_TearStretch. A rope whose particles all move slower than m_SleepSpeed for
// half a second, its pins standing still, falls asleep: it keeps its shape and only looks at its
// pins each step until one moves, or an impulse, a tear or an edit wakes it.
class Rope : public Component {
public:
    glm::vec3 m_Start{0.0f};
    glm::vec3 m_End{0.0f, -1.0f, 0.0f};
    int m_ElementCount = 10;
    float m_StretchingScale = 1.0f; // rest lengths are scaled by it
    float m_Damping = 0.02f;
    int m_SolverIterations = 8;
    bool m_UseGravity = true;
    bool m_Tearable = false;
    float m_TearStretch = 2.0f; // length over rest length at which an element tears
    float m_ParticleMass = 0.1f;
    float m_SleepSpeed = 0.002f; // metres a second; 0 never sleeps

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("m_Start", m_Start);
        v("m_End", m_End);
        v("m_ElementCount", m_ElementCount);
        v("m_StretchingScale", m_StretchingScale);
        v("m_Damping", m_Damping);
        v("m_SolverIterations", m_SolverIterations);
        v("m_UseGravity", m_UseGravity);
        v("m_Tearable", m_Tearable);
        v("m_TearStretch", m_TearStretch);
        v("m_ParticleMass", m_ParticleMass);
        v("m_SleepSpeed", m_SleepSpeed);
    }
    void OnEnable() override;
    void OnPhysicsStep() override;
    void OnSettingsEdited() override { WakeUp(); }
    bool mayDoze() const override { return true; }

    // Lays the rope out straight from start to end, with m_ElementCount elements.
    void Build();
    bool isBuilt() const { return m_Built; }
    std::vector<RopeElement>& elements() { return m_Elements; }
    const std::vector<RopeParticle>& particles() const { return m_Particles; }
    int particleCount() const { return static_cast<int>(m_Particles.size()); }
    // Splits the rope at an element; false for an element that does not exist or is torn.
    bool Tear(int elementIndex);
    // Makes the constraints anew from the element list (after it was edited).
    void RebuildConstraints();
    // A velocity change of impulse / rope mass for every free particle.
    void AddImpulse(const glm::vec3& impulse);
    float stretchingScale() const { return m_StretchingScale; }
    void stretchingScale(float s);
    // Length of the rope at rest (torn elements included).
    float restLength() const;
    // The connected runs of particles, for drawing.
    std::vector<std::vector<glm::vec3>> GetPieces() const;
    // One step of `dt` seconds (the physics-step hook calls this).
    void Simulate(float dt);

    bool isAsleep() const { return m_Asleep; }
    void WakeUp();
    // Grows whenever a particle moves, so that drawers redraw only a rope that changed.
    uint64_t shapeVersion() const { return m_ShapeVersion; }

    std::function<void(int element)> onTorn;

private:
    friend class RopeAttachment;
    void Attach(RopeAttachment* a);
    void Detach(RopeAttachment* a);
    std::vector<RopeParticle> m_Particles;
    std::vector<RopeElement> m_Elements;
    std::vector<int> m_Constraints; // indices of the elements in force
    std::vector<Ref<RopeAttachment>> m_Attachments;
    bool m_Built = false;
    bool m_Reported = false;
    struct Pin {
        int particle;
        glm::vec3 point;
        Rigidbody* body; // dynamic attachment with a simulated body
    };
    // Where the attachments hold the rope now, and with `withBodies` the bodies it pulls.
    void GatherPins(std::vector<Pin>& out, bool withBodies) const;
    std::vector<Pin> m_Pins, m_SleptPins; // this step's, and those the rope fell asleep on
    std::vector<glm::vec3> m_Before; // positions at the start of the step
    std::vector<char> m_Pinned;
    glm::vec3 m_SleptGravity{0.0f};
    bool m_Asleep = false;
    int m_StillSteps = 0;
    uint64_t m_ShapeVersion = 0;
};

// Pins a particle of a rope (an end by default) to a target transform. Static: the target
// leads. Dynamic: the rope also holds the target back when it carries a rigidbody. Disabling
// the attachment lets go.
class RopeAttachment : public Component {
public:
    enum class Type { Static, Dynamic };
    Ref<Rope> m_Rope; // null: the rope on this object or a parent
    Ref<Transform> m_Target; // null: this object
    int m_Particle = -1; // -1: the last particle
    Type m_Type = Type::Static;
    glm::vec3 m_Offset{0.0f}; // in the target's space

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("m_Rope", m_Rope);
        v("m_Target", m_Target);
        v("m_Particle", m_Particle);
        v("m_Type", m_Type);
        v("m_Offset", m_Offset);
    }
    bool takesFrameHooks() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    Type attachmentType() const { return m_Type; }
    Transform* target() const;
    void target(Transform* t) { m_Target = t; }
    Rope* rope() const;
    int particleIndex() const;
};
ENG_ENUM_NAMES(RopeAttachment::Type, Static, Dynamic)

} // namespace eng
