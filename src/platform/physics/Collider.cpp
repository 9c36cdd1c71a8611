/*
 * Keeps a collider's registration in the physics world in step with its component life cycle.
 * Enabling registers it, while disabling, destroying or deleting it unregisters it if it still has
 * a body. Setters store the new field and then have the world rebuild the shape. Contact's
 * accessors resolve through the other collider and give null when there is none.
 */
#include "platform/physics/Collider.h"

#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

namespace eng {

ENG_REGISTER_TYPE(BoxCollider, "BoxCollider");
ENG_REGISTER_TYPE(SphereCollider, "SphereCollider");
ENG_REGISTER_TYPE(CapsuleCollider, "CapsuleCollider");

Collider::~Collider() {
    // The world's PhysicsBody points back at this collider, so a body left behind would dangle.
    if (m_Body)
        if (auto* w = PhysicsWorld::Find()) w->Unregister(*this);
}

void Collider::OnEnable() {
    if (auto* w = PhysicsWorld::Get()) w->Register(*this);
}
void Collider::OnDisable() {
    if (m_Body)
        if (auto* w = PhysicsWorld::Find()) w->Unregister(*this);
}
void Collider::OnDestroy() { OnDisable(); }

void Collider::isTrigger(bool value) {
    if (m_IsTrigger == value) return;
    m_IsTrigger = value;
    ShapeChanged();
}
void Collider::center(const glm::vec3& c) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
        Log::Warning("Collider.center on \"" + (gameObject() ? gameObject()->name() : std::string("?")) +
                     "\": the centre is not finite; ignored");
        return;
    }
    m_Center = c;
    ShapeChanged();
}
void Collider::ShapeChanged() {
    // Without a body there is no shape to rebuild; only the field changes.
    if (m_Body)
        if (auto* w = PhysicsWorld::Find()) w->RebuildShape(*this);
}
Rigidbody* Collider::attachedRigidbody() const { return GetComponent<Rigidbody>(); }
// The centre is a local offset, so the object's rotation and scale move it too.
glm::vec3 Collider::worldCenter() const { return transform()->TransformPoint(m_Center); }

GameObject* Contact::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Contact::transform() const { return collider ? collider->transform() : nullptr; }
Rigidbody* Contact::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

} // namespace eng
