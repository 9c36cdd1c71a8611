#pragma once
// Internal to physics/: only its .cpp files include this header, so Bullet stays out of the
// public ones.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/Handle.h"
#include "platform/scene/Transform.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;
struct PhysicsBody;
struct PhysicsWorldImpl;

// The change mark's watch of a body's transform.
struct BodyWatch : TransformWatch {
    PhysicsBody* body = nullptr;
};

inline btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion Bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 Gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat Gl(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

inline bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(const glm::quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
// A rotation Bullet can use: finite and not of zero length.
inline bool QuatOk(const glm::quat& q) { return Finite(q) && glm::dot(q, q) > 1e-12f; }
inline float SafeSize(float v) {
    v = std::fabs(v);
    return std::isfinite(v) ? std::max(v, 1e-4f) : 1e-4f;
}

// A collider's place in the Bullet world.
struct PhysicsBody {
    Collider* collider = nullptr;
    GameObject* owner = nullptr;
    PhysicsWorldImpl* world = nullptr;
    // Marks the body as moved when the owner's transform or a parent is set; its transform is
    // the watched one (null only if the transform went first).
    BodyWatch watch;
    int movedSlot = -1; // place in the world's list of moved bodies, -1 when not in it
    size_t slot = 0; // place in the world's list of bodies
    // Where its pairs stand in the world's pair list, worked out on demand (see PairIndex).
    unsigned long long pairRound = 0;
    std::vector<uint32_t> pairSlots;
    // The owner's overlap hooks as of GameObject::OverlapHookChanges() == hooksSeen.
    uint8_t ownerHooks = 0;
    uint64_t hooksSeen = ~uint64_t(0);
    Handle handle; // of the collider
    uint32_t serial = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
    Rigidbody* rb = nullptr; // the rigidbody that drives this collider, if any
    int layer = 0; // the owner's layer as of the last sync, for the pair filter
    bool alive = true; // false once its collider left the world
    bool dynamic = false; // simulated, writes back to the transform
    bool trigger = false; // the collider's trigger flag as configured
    bool moving = false; // follows a transform that has moved at least once
    glm::vec3 lastPos{NAN}, lastScale{NAN};
    glm::quat lastRot{NAN, NAN, NAN, NAN};
    glm::vec3 centerOffset{0.0f}; // scaled centre, in the object's rotated frame
};

} // namespace eng
