#pragma once
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

namespace eng {

class Rigidbody;
class PhysicsWorld;
struct PhysicsBody;
struct PhysicsWorldImpl;

// A 3D collision volume on an object. Triggers have no contact response and report entered,
// inside and left; solid colliders report contacts. Disabling the component or deactivating
// its object removes it from the world (with a final left notification for each overlap).
class Collider : public Component {
public:
    glm::vec3 m_Center{0.0f};
    bool m_IsTrigger = false;

    ~Collider() override;
    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("m_Center", m_Center);
        v("m_IsTrigger", m_IsTrigger);
    }

    bool isTrigger() const { return m_IsTrigger; }
    void isTrigger(bool value);
    glm::vec3 center() const { return m_Center; }
    void center(const glm::vec3& c);
    // The rigidbody on this object, if any.
    Rigidbody* attachedRigidbody() const;
    // World-space centre of the volume.
    glm::vec3 worldCenter() const;
    // Registered with the physics world right now.
    bool inWorld() const { return m_Body != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Fields edited in place (centre, size, radius, trigger flag...) reach the world's shape.
    void OnSettingsEdited() override { ShapeChanged(); }
    bool takesFrameHooks() const override { return false; }

protected:
    // Called when a shape field changes so the world rebuilds the shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    friend class Rigidbody;
    PhysicsBody* m_Body = nullptr; // owned by the world while registered
};

class BoxCollider : public Collider {
public:
    glm::vec3 m_Size{1.0f};
    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("m_Size", m_Size);
    }
    glm::vec3 size() const { return m_Size; }
    void size(const glm::vec3& s) {
        m_Size = s;
        ShapeChanged();
    }
};

class SphereCollider : public Collider {
public:
    float m_Radius = 0.5f;
    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("m_Radius", m_Radius);
    }
    float radius() const { return m_Radius; }
    void radius(float r) {
        m_Radius = r;
        ShapeChanged();
    }
};

// Axis 0 = x, 1 = y, 2 = z; the height includes both caps.
class CapsuleCollider : public Collider {
public:
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    int m_Direction = 1;
    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("m_Radius", m_Radius);
        v("m_Height", m_Height);
        v("m_Direction", m_Direction);
    }
    float radius() const { return m_Radius; }
    void radius(float r) {
        m_Radius = r;
        ShapeChanged();
    }
    float height() const { return m_Height; }
    void height(float h) {
        m_Height = h;
        ShapeChanged();
    }
};

// One solid-solid touch, as seen from the object that receives it.
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // points from the other collider towards this one
    float separation = 0.0f;
};

struct Contact {
    Collider* thisCollider = nullptr;
    Collider* collider = nullptr; // the other one
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;

    GameObject* gameObject() const; // of the other collider
    Transform* transform() const;
    Rigidbody* rigidbody() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

} // namespace eng
