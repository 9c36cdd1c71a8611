/*
 * Turns calls on a Rigidbody component into calls on the Bullet body of a collider of the same
 * object. Body() finds that body anew at each call, and no pointer is kept here. Setters of mass,
 * gravity, constraints and the kinematic flag store the value and have the world reconfigure
 * through Refresh(). Velocities and forces go straight to a dynamic body, which is then woken,
 * while velocities are also held in pending fields that answer while there is no body. Input is
 * checked first, and for forces the sum is checked too.
 */
#include "platform/physics/Rigidbody.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

namespace eng {

ENG_REGISTER_TYPE(Rigidbody, "Rigidbody");

namespace {

// A value that is not finite (or would make the body's motion so) is the caller's mistake:
// refused with one warning, so that no NaN reaches the world.
bool Accept(bool ok, const Rigidbody& rb, const char* call, const char* what) {
    if (!ok) {
        // The name is looked up only on failure, so accepted calls build no strings.
        const std::string name = rb.gameObject() ? rb.gameObject()->name() : std::string("?");
        Log::Warning(std::string("Rigidbody.") + call + " on \"" + name + "\": " + what + " is not finite; ignored");
    }
    return ok;
}

} // namespace

// Walks the object's components and returns the body of the first collider driven by this
// rigidbody. With several such colliders the rest are not reached from here. Null without an
// object or a matching body, so callers must test it.
PhysicsBody* Rigidbody::Body() const {
    if (!gameObject()) return nullptr;
    for (auto& c : gameObject()->components())
        if (auto* col = dynamic_cast<Collider*>(c.get()))
            if (col->m_Body && col->m_Body->rb == this) return col->m_Body;
    return nullptr;
}

void Rigidbody::Refresh() {
    // Find, not Get: changing a property does not create a physics world.
    if (auto* w = PhysicsWorld::Find()) w->RigidbodyChanged(*this);
}
void Rigidbody::OnEnable() { Refresh(); }
void Rigidbody::OnDisable() { Refresh(); }

void Rigidbody::isKinematic(bool value) {
    // An unchanged value returns early and costs no reconfiguration.
    if (m_IsKinematic == value) return;
    m_IsKinematic = value;
    Refresh();
}
void Rigidbody::useGravity(bool value) {
    m_UseGravity = value;
    Refresh();
}
void Rigidbody::mass(float value) {
    m_Mass = value;
    Refresh();
}
void Rigidbody::constraints(int value) {
    m_Constraints = value;
    Refresh();
}

glm::vec3 Rigidbody::velocity() const {
    PhysicsBody* pb = Body();
    // While a body exists its own velocity is the answer, even if it is not dynamic; the pending
    // one is read only without a body.
    return pb ? Gl(pb->body->getLinearVelocity()) : m_PendingVelocity;
}
void Rigidbody::velocity(const glm::vec3& v) {
    if (!Accept(Finite(v), *this, "velocity", "the velocity")) return;
    PhysicsBody* pb = Body();
    if (pb && pb->dynamic) {
        pb->body->setLinearVelocity(Bt(v));
        // A sleeping body is not integrated, so without waking it the new velocity would have no
        // effect yet.
        pb->body->activate(true);
    }
    m_PendingVelocity = v;
}
glm::vec3 Rigidbody::angularVelocity() const {
    PhysicsBody* pb = Body();
    return pb ? Gl(pb->body->getAngularVelocity()) : m_PendingAngular;
}
void Rigidbody::angularVelocity(const glm::vec3& w) {
    if (!Accept(Finite(w), *this, "angularVelocity", "the angular velocity")) return;
    PhysicsBody* pb = Body();
    if (pb && pb->dynamic) {
        pb->body->setAngularVelocity(Bt(w));
        pb->body->activate(true);
    }
    m_PendingAngular = w;
}

glm::vec3 Rigidbody::position() const { return transform()->position(); }
glm::quat Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::MovePosition(const glm::vec3& p) {
    if (!Accept(Finite(p), *this, "MovePosition", "the position")) return;
    // The transform must be written first, because PlaceBody reads position and rotation back from
    // it.
    transform()->position(p);
    PlaceBody();
}
void Rigidbody::MoveRotation(const glm::quat& q) {
    if (!Accept(QuatOk(q), *this, "MoveRotation", "the rotation")) return;
    transform()->rotation(q);
    PlaceBody();
}
void Rigidbody::PlaceBody() {
    if (PhysicsBody* pb = Body()) {
        if (auto* w = PhysicsWorldImpl::Find()) {
            // Moves the body at once, so it does not wait for the next sync of set transforms.
            w->Place(*pb, transform()->position(), transform()->rotation());
            if (pb->dynamic) pb->body->activate(true);
        }
    }
}

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
    if (!Accept(Finite(f), *this, "AddForce", "the force")) return;
    PhysicsBody* pb = Body();
    if (!pb || !pb->dynamic) {
        // With no body yet, an impulse or velocity change adds to the pending velocity: impulse 4
        // at mass 2 adds 2. Force and Acceleration leave it as it was, and a mass of zero or less
        // counts as 1.
        if (!pb && !m_IsKinematic) {
            const float m = m_Mass > 0 ? m_Mass : 1.0f;
            glm::vec3 v = m_PendingVelocity;
            if (mode == ForceMode::Impulse) v += f / m;
            else if (mode == ForceMode::VelocityChange) v += f;
            // Finite input can still overflow: an impulse of 1e38 on mass 0.01 gives 1e40, beyond
            // a float.
            if (Accept(Finite(v), *this, "AddForce", "the resulting velocity")) m_PendingVelocity = v;
        }
        return;
    }
    btRigidBody& b = *pb->body;
    const float mass = b.getInvMass() > 0 ? 1.0f / b.getInvMass() : 1.0f;
    // Bullet scales forces and impulses by the linear factor itself, so the checks below include
    // it to test the value that will really be stored.
    const glm::vec3 factor = Gl(b.getLinearFactor());
    const glm::vec3 vel = Gl(b.getLinearVelocity()), total = Gl(b.getTotalForce());
    switch (mode) {
    case ForceMode::Force:
        if (Accept(Finite(total + f * factor), *this, "AddForce", "the resulting force")) b.applyCentralForce(Bt(f));
        break;
    case ForceMode::Acceleration:
        // Bullet takes a force, so the acceleration is multiplied by the mass: 3 on mass 2 becomes
        // 6.
        if (Accept(Finite(total + f * mass * factor), *this, "AddForce", "the resulting force")) b.applyCentralForce(Bt(f * mass));
        break;
    case ForceMode::Impulse:
        if (Accept(Finite(vel + f * factor * b.getInvMass()), *this, "AddForce", "the resulting velocity")) b.applyCentralImpulse(Bt(f));
        break;
    case ForceMode::VelocityChange:
        // setLinearVelocity does not apply the factor, so it is multiplied in here; otherwise a
        // frozen axis would start to move.
        if (Accept(Finite(vel + f * factor), *this, "AddForce", "the resulting velocity")) b.setLinearVelocity(Bt(vel + f * factor));
        break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
    if (!Accept(Finite(t), *this, "AddTorque", "the torque")) return;
    PhysicsBody* pb = Body();
    if (!pb || !pb->dynamic) return;
    btRigidBody& b = *pb->body;
    const btVector3 factor = b.getAngularFactor();
    const btVector3 angular = b.getAngularVelocity(), total = b.getTotalTorque();
    if (mode == ForceMode::Acceleration || mode == ForceMode::Force) {
        btVector3 torque = Bt(t);
        if (mode == ForceMode::Acceleration) {
            // Times the world inertia, from the local one: the inverse tensor of a body with a
            // frozen axis cannot be inverted.
            const btMatrix3x3& r = b.getWorldTransform().getBasis();
            // Right to left: into the body's axes, times the inertia there, back to world axes.
            // Unrotated with local inertia (1, 2, 3), an angular acceleration of (0, 4, 0) gives
            // torque (0, 8, 0).
            torque = r * (b.getLocalInertia() * (r.transpose() * torque));
        }
        if (!Accept(Finite(Gl(total + torque * factor)), *this, "AddTorque", "the resulting torque")) return;
        b.applyTorque(torque);
    } else {
        // An impulse goes through the inverse inertia, a velocity change is used as given. Both
        // take the angular factor here because setAngularVelocity does not apply it.
        const btVector3 change = mode == ForceMode::Impulse ? b.getInvInertiaTensorWorld() * Bt(t) * factor : Bt(t) * factor;
        if (!Accept(Finite(Gl(angular + change)), *this, "AddTorque", "the resulting spin")) return;
        b.setAngularVelocity(angular + change);
    }
    b.activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint, ForceMode mode) {
    if (!Accept(Finite(f), *this, "AddForceAtPosition", "the force") ||
        !Accept(Finite(worldPoint), *this, "AddForceAtPosition", "the point"))
        return;
    PhysicsBody* pb = Body();
    if (!pb || !pb->dynamic) return;
    btRigidBody& b = *pb->body;
    const btVector3 rel = Bt(worldPoint) - b.getCenterOfMassPosition();
    const btVector3 linear = Bt(f) * b.getLinearFactor();
    // Uses the force after the linear factor, as Bullet does, so the check matches what is
    // applied. A force (0, 10, 0) at an offset of (2, 0, 0) from the centre of mass gives torque
    // (0, 0, 20).
    const btVector3 torque = rel.cross(linear);
    bool ok;
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange)
        ok = Finite(Gl(b.getLinearVelocity() + linear * b.getInvMass())) &&
             Finite(Gl(b.getAngularVelocity() + b.getInvInertiaTensorWorld() * torque * b.getAngularFactor()));
    else ok = Finite(Gl(b.getTotalForce() + linear)) && Finite(Gl(b.getTotalTorque() + torque * b.getAngularFactor()));
    if (!Accept(ok, *this, "AddForceAtPosition", "the resulting motion")) return;
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) b.applyImpulse(Bt(f), rel);
    else b.applyForce(Bt(f), rel);
    b.activate(true);
}

void Rigidbody::Sleep() {
    // The forced call sets the state even where Bullet's plain setter would refuse, as on a body
    // with deactivation disabled. The velocities are not cleared.
    if (PhysicsBody* pb = Body(); pb && pb->dynamic) pb->body->forceActivationState(ISLAND_SLEEPING);
}
void Rigidbody::WakeUp() {
    if (PhysicsBody* pb = Body(); pb && pb->dynamic) pb->body->activate(true);
}

} // namespace eng
