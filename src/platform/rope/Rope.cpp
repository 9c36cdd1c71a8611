/*
 * Simulates ropes as point particles held together by distance constraints, with Verlet steps in
 * which velocity is the gap between the current and the previous position. An awake step gathers
 * pins from the attachments, moves the free particles, solves the constraints several times, hands
 * the correction to pulled bodies, then checks for tearing and for rest. The constraints are a
 * list of indices derived from the elements, so the two have to be kept in step. Changed pins,
 * changed gravity or a call to WakeUp bring a sleeping rope back to full steps.
 */
#include "platform/rope/Rope.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

namespace eng {

ENG_REGISTER_TYPE(Rope, "Rope");
ENG_REGISTER_TYPE(RopeAttachment, "RopeAttachment");

namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

void Rope::OnEnable() {
    // Disabling and enabling again keeps the particles and the torn elements, since only the first
    // enabling builds.
    if (!m_Built) Build();
}

void Rope::Build() {
    m_Particles.clear();
    m_Elements.clear();
    m_Constraints.clear();
    // Set before the element count is checked, so a rope without elements is not built again on
    // each step.
    m_Built = true;
    WakeUp();
    ++m_ShapeVersion;
    if (m_ElementCount <= 0) {
        Log::Error("Rope '" + name() + "': has no elements (m_ElementCount is " + std::to_string(m_ElementCount) + ")");
        m_Reported = true;
        return;
    }
    const int n = std::min(m_ElementCount, 10000);
    const glm::vec3 a = transform()->TransformPoint(m_Start), b = transform()->TransformPoint(m_End);
    // Measured between the world-space ends, so the rope starts unstretched at scale 1: ends 1
    // apart with 10 elements give 11 particles and rest lengths of 0.1.
    const float rest = glm::distance(a, b) / static_cast<float>(n);
    for (int i = 0; i <= n; ++i) {
        RopeParticle p;
        p.position = p.previous = a + (b - a) * (static_cast<float>(i) / static_cast<float>(n));
        m_Particles.push_back(p);
    }
    for (int i = 0; i < n; ++i) m_Elements.push_back({i, i + 1, rest, false});
    RebuildConstraints();
}

void Rope::RebuildConstraints() {
    WakeUp();
    ++m_ShapeVersion;
    m_Constraints.clear();
    const int np = particleCount();
    for (size_t i = 0; i < m_Elements.size(); ++i) {
        const RopeElement& e = m_Elements[i];
        if (e.m_Torn) continue;
        // Checked here because the solver indexes the particles through the constraint list
        // without checking again.
        if (e.m_Particle1 < 0 || e.m_Particle1 >= np || e.m_Particle2 < 0 || e.m_Particle2 >= np || e.m_Particle1 == e.m_Particle2) {
            Log::Error("Rope '" + name() + "': element " + std::to_string(i) + " joins particles " + std::to_string(e.m_Particle1) +
                       " and " + std::to_string(e.m_Particle2) + ", but the rope has " + std::to_string(np) + " particles; it is left out");
            continue;
        }
        m_Constraints.push_back(static_cast<int>(i));
    }
}

bool Rope::Tear(int index) {
    if (index < 0 || index >= static_cast<int>(m_Elements.size())) {
        Log::Warning("Rope '" + name() + "': no element " + std::to_string(index) + " to tear (it has " +
                     std::to_string(m_Elements.size()) + ")");
        return false;
    }
    RopeElement& e = m_Elements[static_cast<size_t>(index)];
    if (e.m_Torn) return false;
    e.m_Torn = true;
    // The flag keeps later rebuilds from bringing the element back; the erase ends its pull at
    // once.
    std::erase(m_Constraints, index);
    WakeUp();
    ++m_ShapeVersion;
    // Comes after all the bookkeeping because the hook may edit or rebuild the rope, after which
    // `e` may no longer be valid.
    if (onTorn) onTorn(index);
    return true;
}

void Rope::AddImpulse(const glm::vec3& impulse) {
    if (!Finite(impulse) || m_Particles.empty()) return;
    // The whole rope shares the impulse: 11 particles of 0.1 weigh 1.1, so an impulse of 2.2
    // changes the speed by 2.
    const float mass = std::max(1e-6f, m_ParticleMass) * static_cast<float>(m_Particles.size());
    const glm::vec3 dv = impulse / mass;
    WakeUp();
    const float dt = Time::fixedDeltaTime();
    // Setting the previous position back by dv * dt widens the gap that the next step reads as
    // velocity. Particles with no inverse mass are held by their pins and are left out.
    for (RopeParticle& p : m_Particles)
        if (p.invMass > 0) p.previous -= dv * dt;
}

void Rope::stretchingScale(float s) {
    if (!std::isfinite(s) || s <= 0) {
        Log::Warning("Rope '" + name() + "': stretching scale must be above zero, not " + std::to_string(s));
        return;
    }
    m_StretchingScale = s;
    // The solver now aims for other lengths, so a resting rope has to move again.
    WakeUp();
}

float Rope::restLength() const {
    float len = 0;
    for (const RopeElement& e : m_Elements) len += e.m_RestLength;
    return len * m_StretchingScale;
}

std::vector<std::vector<glm::vec3>> Rope::GetPieces() const {
    std::vector<std::vector<glm::vec3>> out;
    // No valid particle has index -2, so the next sound element starts a new piece. With elements
    // 0-1, 1-2, 2-3 and 3-4, tearing 2-3 gives the pieces 0, 1, 2 and 3, 4.
    int last = -2;
    for (const RopeElement& e : m_Elements) {
        if (e.m_Torn || e.m_Particle1 < 0 || e.m_Particle2 < 0 || e.m_Particle1 >= particleCount() || e.m_Particle2 >= particleCount()) {
            last = -2;
            continue;
        }
        if (e.m_Particle1 != last) out.push_back({m_Particles[static_cast<size_t>(e.m_Particle1)].position});
        out.back().push_back(m_Particles[static_cast<size_t>(e.m_Particle2)].position);
        last = e.m_Particle2;
    }
    return out;
}

void Rope::Attach(RopeAttachment* a) {
    WakeUp();
    for (auto& r : m_Attachments)
        if (r.get() == a) return;
    m_Attachments.push_back(a);
}
void Rope::Detach(RopeAttachment* a) {
    WakeUp();
    // Empty references are dropped along with the one that is leaving.
    std::erase_if(m_Attachments, [&](const Ref<RopeAttachment>& r) { return !r || r.get() == a; });
}

void Rope::OnPhysicsStep() { Simulate(Time::fixedDeltaTime()); }

void Rope::WakeUp() {
    m_Asleep = false;
    m_StillSteps = 0;
}

void Rope::GatherPins(std::vector<Pin>& out, bool withBodies) const {
    out.clear();
    const int np = particleCount();
    for (const auto& ref : m_Attachments) {
        RopeAttachment* a = ref.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        Transform* t = a->target();
        const int idx = a->m_Particle >= 0 ? a->m_Particle : a->particleIndex();
        // This check lets Simulate use each pin's index on the particle array directly. It also
        // drops the -1 that particleIndex gives for an empty rope.
        if (!t || idx < 0 || idx >= np) continue;
        Rigidbody* rb = nullptr;
        if (withBodies && a->m_Type == RopeAttachment::Type::Dynamic) {
            rb = t->GetComponent<Rigidbody>();
            // A kinematic or inactive body is not pulled; without a body the pin is immovable, as
            // for a static attachment.
            if (rb && (rb->isKinematic() || !rb->isActiveAndEnabled())) rb = nullptr;
        }
        out.push_back({idx, t->TransformPoint(a->m_Offset), rb});
    }
}

namespace {
// A template because Rope::Pin is private: a free function cannot name the type but can deduce it.
// The comparison is exact and in order, so the slightest movement of a pin counts as a change.
template <class P>
bool SamePins(const std::vector<P>& a, const std::vector<P>& b, bool bodies) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].particle != b[i].particle || a[i].point != b[i].point || (bodies && a[i].body != b[i].body)) return false;
    return true;
}

// Gravity, looked up once a step for all ropes. A change made by a hook in the middle of a step
// reaches the ropes at the next one; outside the steps it is looked up each time.
glm::vec3 StepGravity() {
    if (!Time::state().inPhysicsStep) return Physics::gravity();
    static const void* runtime = nullptr;
    static int64_t frame = -1;
    static double at = -1;
    static glm::vec3 g{0.0f};
    // One frame can hold several physics steps, so the fixed time is compared as well as the
    // frame; the runtime pointer tells apart runs whose counters happen to match.
    if (runtime != Runtime::Current() || frame != Time::frameCount() || at != Time::fixedTime()) {
        runtime = Runtime::Current();
        frame = Time::frameCount();
        at = Time::fixedTime();
        g = Physics::gravity();
    }
    return g;
}
} // namespace

void Rope::Simulate(float dt) {
    if (!m_Built) Build();
    if (m_Elements.empty() || m_Particles.empty() || !(dt > 0)) {
        if (!m_Reported) Log::Error("Rope '" + name() + "': has no elements");
        m_Reported = true;
        return;
    }
    const glm::vec3 g = m_UseGravity ? StepGravity() : glm::vec3(0.0f);
    if (m_Asleep) {
        // Pins and gravity as they were when it fell asleep: nothing can have moved it. A pin
        // whose body changed without moving pulls nothing yet.
        GatherPins(m_Pins, false);
        if (g == m_SleptGravity && SamePins(m_Pins, m_SleptPins, false)) return;
        m_Asleep = false;
    }
    GatherPins(m_Pins, true);
    // The count towards sleep starts over when a pin, its body or gravity differs from the step
    // before.
    if (!(g == m_SleptGravity && SamePins(m_Pins, m_SleptPins, true))) m_StillSteps = 0;
    // From here m_SleptPins holds this step's pins, ready for the next comparison whether or not
    // the rope falls asleep. Swapping lets both buffers keep their memory.
    std::swap(m_SleptPins, m_Pins);
    m_SleptGravity = g;
    const std::vector<Pin>& pins = m_SleptPins;
    ++m_ShapeVersion;
    const size_t np = m_Particles.size();
    m_Before.resize(np);
    m_Pinned.assign(np, 0);
    for (size_t i = 0; i < np; ++i) m_Before[i] = m_Particles[i].position;
    // Free particles fall and coast; pinned ones sit on their targets for the solve.
    for (RopeParticle& p : m_Particles) p.invMass = 1.0f;
    for (const Pin& pin : pins) {
        RopeParticle& p = m_Particles[static_cast<size_t>(pin.particle)];
        // Setting both positions leaves the particle without velocity of its own. If two pins hold
        // the same particle, the later one decides.
        p.position = p.previous = pin.point;
        // Free particles weigh 1 here, so a body counts relative to one particle: a particle mass
        // of 0.1 on a body of mass 10 gives 0.01, and the body hardly yields. Zero makes the pin
        // immovable.
        p.invMass = pin.body ? std::max(1e-6f, m_ParticleMass) / std::max(1e-6f, pin.body->mass()) : 0.0f;
        // Needed besides invMass, because a pin with a body has a positive one and would otherwise
        // fall and coast too.
        m_Pinned[static_cast<size_t>(pin.particle)] = 1;
    }
    const float keep = 1.0f - std::clamp(m_Damping, 0.0f, 1.0f);
    for (size_t i = 0; i < np; ++i) {
        RopeParticle& p = m_Particles[i];
        if (p.invMass <= 0 || m_Pinned[i]) continue;
        // This is movement per step, not per second, so damping is a loss per step: 0.02 keeps 98
        // percent of it.
        const glm::vec3 v = (p.position - p.previous) * keep;
        p.previous = p.position;
        p.position += v + g * (dt * dt);
    }
    const int iterations = std::clamp(m_SolverIterations, 1, 64);
    const float scale = m_StretchingScale;
    for (int it = 0; it < iterations; ++it) {
        // Each constraint works on positions the earlier ones have already corrected, so one pass
        // only nears the solution and more passes make the rope stiffer.
        for (int ci : m_Constraints) {
            const RopeElement& e = m_Elements[static_cast<size_t>(ci)];
            RopeParticle& a = m_Particles[static_cast<size_t>(e.m_Particle1)];
            RopeParticle& b = m_Particles[static_cast<size_t>(e.m_Particle2)];
            const float w = a.invMass + b.invMass;
            if (w <= 0) continue;
            const glm::vec3 d = b.position - a.position;
            const float len = glm::length(d);
            if (len < 1e-9f) continue;
            // Splits the error by inverse mass. At rest length 0.1 and length 0.12, two free
            // particles move 0.01 each towards the other; if one is held fast, the other moves the
            // full 0.02.
            const glm::vec3 corr = d * ((len - e.m_RestLength * scale) / (len * w));
            a.position += corr * a.invMass;
            b.position -= corr * b.invMass;
        }
    }
    // The rope pulls dynamic targets along: their part of the correction becomes motion.
    bool pulled = false;
    for (const Pin& pin : pins) {
        if (!pin.body) continue;
        RopeParticle& p = m_Particles[static_cast<size_t>(pin.particle)];
        const glm::vec3 delta = p.position - pin.point;
        // A broken position must not reach the body, and a tiny correction must not count as a
        // pull, which would keep the rope awake.
        if (!Finite(delta) || glm::dot(delta, delta) < 1e-14f) continue;
        pin.body->MovePosition(pin.body->position() + delta);
        // The shift over one step becomes speed: 0.01 in a step of 0.02 seconds adds 0.5.
        pin.body->velocity(pin.body->velocity() + delta / dt);
        p.previous = p.position;
        pulled = true;
    }
    if (m_Tearable) {
        // Tear runs the torn hook, which may edit the rope: walk by index and stop at the end
        // of whatever list is there then.
        for (size_t k = 0; k < m_Constraints.size();) {
            const int ci = m_Constraints[k];
            const RopeElement& e = m_Elements[static_cast<size_t>(ci)];
            const float len = glm::distance(m_Particles[static_cast<size_t>(e.m_Particle1)].position,
                                            m_Particles[static_cast<size_t>(e.m_Particle2)].position);
            // A stretch limit below 1 counts as 1, so an element never tears at or below its
            // scaled rest length. With rest length 0.1, scale 1 and limit 2, it tears above 0.2.
            if (len > e.m_RestLength * scale * std::max(1.0f, m_TearStretch)) {
                Tear(ci); // removes it from the list
                // The next constraint has moved into slot k, so k stays.
                continue;
            }
            ++k;
        }
    }
    // At rest: every particle slower than the sleep speed, for half a second on end.
    if (!(m_SleepSpeed > 0) || !std::isfinite(m_SleepSpeed) || pulled || m_Particles.size() != np) {
        // A torn hook may have rebuilt the rope with another particle count, and then m_Before no
        // longer matches it.
        m_StillSteps = 0;
        return;
    }
    // The farthest a particle may move in this step and still count as slow. It is compared with
    // the whole movement, solver corrections included.
    const float reach = m_SleepSpeed * dt;
    bool slow = true;
    for (size_t i = 0; i < np && slow; ++i) {
        const glm::vec3 d = m_Particles[i].position - m_Before[i];
        slow = glm::dot(d, d) <= reach * reach;
    }
    m_StillSteps = slow ? m_StillSteps + 1 : 0;
    // Half a second in whole steps, rounded up: 25 at a step of 0.02 seconds.
    if (m_StillSteps < static_cast<int>(std::ceil(0.5f / dt))) return;
    m_Asleep = true;
    // Drops the remaining velocity, so the rope starts from rest when it wakes.
    for (RopeParticle& p : m_Particles) p.previous = p.position;
}

// --- RopeAttachment ----------------------------------------------------------------------

Rope* RopeAttachment::rope() const { return m_Rope ? m_Rope.get() : GetComponentInParent<Rope>(true); }
Transform* RopeAttachment::target() const { return m_Target ? m_Target.get() : transform(); }
int RopeAttachment::particleIndex() const {
    Rope* r = rope();
    if (!r) return -1;
    // On a rope without particles the default gives -1, the same as having no rope.
    return m_Particle < 0 ? r->particleCount() - 1 : m_Particle;
}

void RopeAttachment::OnEnable() {
    if (Rope* r = rope()) r->Attach(this);
    else Log::Warning("RopeAttachment on '" + name() + "' has no rope");
}
void RopeAttachment::OnDisable() {
    if (Rope* r = rope()) r->Detach(this);
}

} // namespace eng
