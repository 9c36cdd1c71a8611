/*
 * Gives a yes-or-no answer on whether two placed shapes touch, for sphere-sphere and sphere-box
 * pairs, and records the pairs that do. The test is reached two ways: the broadphase calls
 * TouchNow as it finds a pair, and Bullet calls NearCallback for pairs held in the cache. Both
 * append to the same list, which grows until Clear. Shape pairs the test can't answer fall through
 * to Bullet's default callback.
 */
#include "platform/physics/TriggerDispatcher.h"

#include <algorithm>

namespace eng {

namespace {

int SphereSphere(const btCollisionObject& a, const btCollisionObject& b) {
    const btScalar ra = static_cast<const btSphereShape*>(a.getCollisionShape())->getRadius();
    const btScalar rb = static_cast<const btSphereShape*>(b.getCollisionShape())->getRadius();
    return SpheresTouch(a.getWorldTransform().getOrigin(), ra, b.getWorldTransform().getOrigin(), rb) ? 1 : 0;
}

int SphereBox(const btCollisionObject& sphere, const btCollisionObject& box) {
    const auto* bs = static_cast<const btBoxShape*>(box.getCollisionShape());
    const btScalar r = static_cast<const btSphereShape*>(sphere.getCollisionShape())->getRadius();
    return SphereTouchesBox(sphere.getWorldTransform().getOrigin(), r, box.getWorldTransform(), bs->getHalfExtentsWithoutMargin(),
                            bs->getMargin())
               ? 1
               : 0;
}

} // namespace

// The result has three values: 1 touching, 0 apart, -1 not covered, so callers must check for a
// negative before using it as a yes or no. Two boxes, for example, give -1.
int ShapesTouch(const btCollisionObject& a, const btCollisionObject& b) {
    const int ta = a.getCollisionShape()->getShapeType(), tb = b.getCollisionShape()->getShapeType();
    if (ta == SPHERE_SHAPE_PROXYTYPE) {
        if (tb == SPHERE_SHAPE_PROXYTYPE) return SphereSphere(a, b);
        if (tb == BOX_SHAPE_PROXYTYPE) return SphereBox(a, b);
    } else if (ta == BOX_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) {
        // Swapped, because SphereBox casts its first argument's shape to a sphere unchecked.
        return SphereBox(b, a);
    }
    return -1;
}

// Must name exactly the pairs for which ShapesTouch does not return -1. The broadphase drops
// cached pairs by this answer, so a pair wrongly claimed here would be added and removed in the
// same pass and never reach NearCallback.
bool ShapesCovered(const btCollisionObject& a, const btCollisionObject& b) {
    const int ta = a.getCollisionShape()->getShapeType(), tb = b.getCollisionShape()->getShapeType();
    return (ta == SPHERE_SHAPE_PROXYTYPE && (tb == SPHERE_SHAPE_PROXYTYPE || tb == BOX_SHAPE_PROXYTYPE)) ||
           (ta == BOX_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE);
}

TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&TriggerDispatcher::NearCallback);
}

bool TriggerDispatcher::TouchNow(const btBroadphaseProxy& p0, const btBroadphaseProxy& p1) {
    const auto* o0 = static_cast<const btCollisionObject*>(p0.m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1.m_clientObject);
    // Asked both ways, since each object keeps its own list of objects to ignore. A refused pair
    // counts as 0, handled and apart, so it stays out of the cache.
    const int touch = o0->checkCollideWith(o1) && o1->checkCollideWith(o0) ? ShapesTouch(*o0, *o1) : 0;
    if (touch < 0) return false;
    if (touch) m_Touching.emplace_back(static_cast<PhysicsBody*>(o0->getUserPointer()), static_cast<PhysicsBody*>(o1->getUserPointer()));
    return true;
}

void TriggerDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
    auto* b0 = static_cast<PhysicsBody*>(o0->getUserPointer());
    auto* b1 = static_cast<PhysicsBody*>(o1->getUserPointer());
    if (trigger && b0 && b1 && o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) {
        // Bodies that are not simulated only move when placed, and a still one asleep keeps
        // its place: the test holds whether or not Bullet would look at the pair.
        const int touch = o0->checkCollideWith(o1) && o1->checkCollideWith(o0) ? ShapesTouch(*o0, *o1) : 0;
        if (touch >= 0) {
            // The memory belongs to the dispatcher, hence the explicit destructor call before
            // handing it back. The pointer is cleared so that the pair cache doesn't free it a
            // second time.
            if (pair.m_algorithm) { // made while the pair went the usual way
                pair.m_algorithm->~btCollisionAlgorithm();
                d.freeCollisionAlgorithm(pair.m_algorithm);
                pair.m_algorithm = nullptr;
            }
            // The cast holds because only this class's constructor installs the callback.
            if (touch) static_cast<TriggerDispatcher&>(d).m_Touching.emplace_back(b0, b1);
            return;
        }
    }
    defaultNearCallback(pair, d, info);
}

} // namespace eng
