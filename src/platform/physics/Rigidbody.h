#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"
#include "platform/serialize/EnumInfo.h"

namespace eng {

class Collider;
struct PhysicsBody;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
ENG_ENUM_NAMES(ForceMode, Force, Acceleration, Impulse, VelocityChange)

// Bits of Rigidbody::m_Constraints.
struct RigidbodyConstraints {
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8;
    static constexpr int FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64;
    static constexpr int FreezePosition = 14, FreezeRotation = 112, FreezeAll = 126;
};

// Makes the first collider of its object a simulated body. Kinematic bodies follow the
// transform and push dynamic ones; dynamic bodies write their motion back to the transform.
class Rigidbody : public Component {
public:
    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    int m_Constraints = RigidbodyConstraints::None;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("m_Mass", m_Mass);
        v("m_Drag", m_Drag);
        v("m_AngularDrag", m_AngularDrag);
        v("m_UseGravity", m_UseGravity);
        v("m_IsKinematic", m_IsKinematic);
        v("m_Constraints", m_Constraints);
    }
    bool takesFrameHooks() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;
    void OnSettingsEdited() override { Refresh(); }

    bool isKinematic() const { return m_IsKinematic; }
    void isKinematic(bool value);
    bool useGravity() const { return m_UseGravity; }
    void useGravity(bool value);
    float mass() const { return m_Mass; }
    void mass(float value);
    int constraints() const { return m_Constraints; }
    void constraints(int value);

    glm::vec3 velocity() const;
    void velocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const; // radians per second
    void angularVelocity(const glm::vec3& w);

    glm::vec3 position() const;
    glm::quat rotation() const;
    // Places the body (and its transform) at once; for kinematic bodies this is how they move.
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void Sleep();
    void WakeUp();

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    // The simulated body, or null while the object has no collider in the world.
    PhysicsBody* Body() const;
    void Refresh();
    // Puts the body where the transform now is.
    void PlaceBody();
    // Velocity kept while no body exists, handed over when one appears.
    glm::vec3 m_PendingVelocity{0.0f}, m_PendingAngular{0.0f};
    glm::vec3 m_PendingForce{0.0f}, m_PendingTorque{0.0f};
};

} // namespace eng
