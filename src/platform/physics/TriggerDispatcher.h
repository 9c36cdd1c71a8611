#pragma once
// Internal to physics/: the dispatcher of a physics world.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace eng {

struct PhysicsBody;

// Works out whether a trigger touches a collider without Bullet's contact manifolds when neither
// body is simulated: such a pair has no contact to report and steers nothing, and the manifolds
// (a new one per pair, refreshed every step) cost more than the test. Other pairs go the usual way.
class TriggerDispatcher : public btCollisionDispatcher {
public:
    explicit TriggerDispatcher(btCollisionConfiguration* config);

    // Tests a pair the broadphase found whose bounds overlap, for a trigger and a body neither
    // of which is simulated; false for shapes the test does not cover, which go the usual way.
    bool TouchNow(const btBroadphaseProxy& p0, const btBroadphaseProxy& p1);
    // A pair the broadphase tested and found allowed in this step: `a` has the lower serial.
    struct Allowed {
        uint64_t key;
        PhysicsBody* a;
        PhysicsBody* b;
    };
    void Touching(const Allowed& t) { m_Allowed.push_back(t); }
    const std::vector<Allowed>& allowed() const { return m_Allowed; }
    // Pairs found touching this way since the last Clear, in the order found.
    const std::vector<std::pair<PhysicsBody*, PhysicsBody*>>& touching() const { return m_Touching; }
    void Clear() {
        m_Touching.clear();
        m_Allowed.clear();
    }

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
    std::vector<std::pair<PhysicsBody*, PhysicsBody*>> m_Touching;
    std::vector<Allowed> m_Allowed;
};

// The exact tests, on shapes as placed: touching is a distance of zero or less, as Bullet's
// sphere algorithms measure it (a box is its core rounded by its margin).
inline bool SpheresTouch(const btVector3& ca, btScalar ra, const btVector3& cb, btScalar rb) { return (ca - cb).length() - (ra + rb) <= 0; }
inline bool SphereTouchesBox(const btVector3& centre, btScalar r, const btTransform& box, const btVector3& core, btScalar margin) {
    const btVector3 rel = box.invXform(centre);
    btVector3 closest = rel;
    closest.setX(std::max(-core.x(), std::min(core.x(), closest.x())));
    closest.setY(std::max(-core.y(), std::min(core.y(), closest.y())));
    closest.setZ(std::max(-core.z(), std::min(core.z(), closest.z())));
    const btScalar dist2 = (rel - closest).length2();
    if (dist2 <= SIMD_EPSILON) return true; // centre inside
    return btSqrt(dist2) - (r + margin) <= 0;
}

// Whether the two placed shapes touch; -1 for shape pairs this test does not cover.
int ShapesTouch(const btCollisionObject& a, const btCollisionObject& b);
// Whether ShapesTouch covers the two shapes.
bool ShapesCovered(const btCollisionObject& a, const btCollisionObject& b);

} // namespace eng
