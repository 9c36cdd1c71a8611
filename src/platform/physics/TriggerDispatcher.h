#pragma once
// Internal to physics/: the dispatcher of a physics world.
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

    // Pairs found touching this way since the last Clear, in the order found.
    const std::vector<std::pair<PhysicsBody*, PhysicsBody*>>& touching() const { return m_Touching; }
    void Clear() { m_Touching.clear(); }

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
    std::vector<std::pair<PhysicsBody*, PhysicsBody*>> m_Touching;
};

// Whether the two placed shapes touch (distance zero or less, as Bullet's sphere algorithms
// measure it: a box is rounded by its margin); -1 for shape pairs this test does not cover.
int ShapesTouch(const btCollisionObject& a, const btCollisionObject& b);

} // namespace eng
