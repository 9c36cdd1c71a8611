#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/MathUtil.h"
#include "platform/base/Ref.h"
#include "platform/physics/Collider.h"

namespace eng {

class Transform;
class Rigidbody;

// One hit of a cast. The collider reads absent once it is destroyed.
struct RaycastHit {
    Ref<Collider> collider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    Transform* transform() const;
    GameObject* gameObject() const;
    Rigidbody* rigidbody() const;
};

enum class QueryTriggerInteraction { Collide, Ignore };

// Queries and settings of the 3D physics world of the running runtime; the settings last as
// long as that runtime. Casts with a non-positive length or a zero direction hit nothing; a
// NaN or infinite origin, direction, size or radius (or a NaN length) hits nothing with one
// warning. Casts that list all hits order them by distance.
class Physics {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t IgnoreRaycastLayer = 1u << 2;
    static constexpr uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
    }
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                                              uint32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit, float maxDistance = Infinity,
                           uint32_t layerMask = DefaultRaycastLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static std::vector<RaycastHit> SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                 float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    static bool BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction, RaycastHit& hit,
                        const glm::quat& orientation = glm::quat(1, 0, 0, 0), float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static std::vector<RaycastHit> BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                                              const glm::quat& orientation = glm::quat(1, 0, 0, 0), float maxDistance = Infinity,
                                              uint32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Colliders overlapping a sphere.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // The layer collision matrix: pairs of ignored layers never touch nor trigger.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void ResetLayerCollisions();
    // Colliders of the two objects no longer touch nor trigger each other.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);

    static glm::vec3 gravity();
    static void gravity(const glm::vec3& g);

    // Brings the world up to date with moved transforms at once (casts do this themselves).
    static void SyncTransforms();
};

} // namespace eng
