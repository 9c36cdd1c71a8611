/*
 * Answers ray, sweep and overlap queries against the physics world, and sets its gravity and
 * collision rules. A query checks its numbers, brings the world up to date with the transforms,
 * and runs a Bullet test whose callback filters by layer and trigger flag. Bullet reports a cast's
 * hit as a fraction of its path, so distances are that fraction times the length actually cast.
 * Numbers that are not finite are warned about and hit nothing, while a query without a world
 * quietly hits nothing.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace eng {

// A hit without a collider gives null here and in the two accessors below.
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // A matrix row is 32 bits, one per layer; a larger or negative number would index past the
    // rows and shift out of range.
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warning("Physics.IgnoreLayerCollision: layer out of range (" + std::to_string(a) + ", " + std::to_string(b) + ")");
        return;
    }
    PhysicsWorld* w = PhysicsWorld::Get();
    if (!w) {
        Log::Warning("Physics.IgnoreLayerCollision: no runtime is running");
        return;
    }
    uint32_t* matrix = PhysicsWorldImpl::Of(*w).layerMatrix;
    // Bit b of row a says that the two layers collide. Both rows are changed so the answer is the
    // same from either side: ignoring 3 and 5 clears 0x20 in row 3 and 0x08 in row 5.
    if (ignore) {
        matrix[a] &= ~(1u << b);
        matrix[b] &= ~(1u << a);
    } else {
        matrix[a] |= 1u << b;
        matrix[b] |= 1u << a;
    }
}
// Layers out of range, or no world, count as not ignored.
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    const PhysicsWorldImpl* m = PhysicsWorldImpl::Find();
    return m && !m->LayersTouch(a, b);
}
// Also forgets the single collider pairs set by IgnoreCollision, not just the layers. Without a
// world there is nothing to reset.
void Physics::ResetLayerCollisions() {
    if (PhysicsWorldImpl* m = PhysicsWorldImpl::Find()) {
        std::fill(std::begin(m->layerMatrix), std::end(m->layerMatrix), 0xFFFFFFFFu);
        m->ignoredPairs.clear();
    }
}
void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    // A null collider is passed over silently, unlike a missing runtime, which is warned about
    // below.
    if (!a || !b) return;
    PhysicsWorld* w = PhysicsWorld::Get();
    if (!w) {
        Log::Warning("Physics.IgnoreCollision: no runtime is running");
        return;
    }
    auto& pairs = PhysicsWorldImpl::Of(*w).ignoredPairs;
    if (ignore) pairs.insert(PhysicsWorldImpl::IgnoreKey(a, b));
    else pairs.erase(PhysicsWorldImpl::IgnoreKey(a, b));
}

glm::vec3 Physics::gravity() {
    const PhysicsWorldImpl* m = PhysicsWorldImpl::Find();
    // Before a world exists the default is reported, so reading the gravity needs no runtime.
    return m ? m->gravity : PhysicsWorldImpl::kDefaultGravity;
}
void Physics::gravity(const glm::vec3& g) {
    // A bad value leaves the gravity in force unchanged.
    if (!Finite(g)) {
        Log::Warning("Physics.gravity: the gravity is not finite; ignored");
        return;
    }
    PhysicsWorld* w = PhysicsWorld::Get();
    if (!w) {
        Log::Warning("Physics.gravity: no runtime is running");
        return;
    }
    PhysicsWorldImpl::Of(*w).SetGravity(g);
}

void Physics::SyncTransforms() {
    if (auto* w = PhysicsWorld::Find()) w->SyncTransforms();
}

namespace {

// Largest cast length the world handles with float precision.
constexpr float kMaxCastLength = 1.0e5f;

// What a cast needs once its arguments have passed: dir has unit length and length is positive and
// clamped. The fields mean something only after PrepareCast returned true.
struct CastSetup {
    PhysicsWorldImpl* world = nullptr;
    glm::vec3 dir{0.0f};
    float length = 0;
};

// NaN or infinity where a number is expected is the caller's mistake: one warning, no hit. An
// infinite length is fine (the default); a zero direction or a non-positive length hits nothing.
bool Usable(bool ok, const char* call, const char* what) {
    if (!ok) Log::Warning(std::string("Physics.") + call + ": " + what + " is not finite; hit nothing");
    return ok;
}

// Common start of the ray and sweep queries. Arguments are checked before the world is looked up,
// so a bad number is warned about even when no world exists.
bool PrepareCast(const char* call, const glm::vec3& origin, const glm::vec3& direction, float maxDistance, CastSetup& out) {
    if (!Usable(Finite(origin), call, "the origin") || !Usable(Finite(direction), call, "the direction") ||
        !Usable(!std::isnan(maxDistance), call, "the distance"))
        return false;
    if (!(maxDistance > 0)) return false;
    const float len = glm::length(direction);
    // Guards the division below: a near-zero direction has no heading, and very large finite
    // components can still overflow to an infinite length.
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    PhysicsWorld* w = PhysicsWorld::Find();
    if (!w) return false;
    // Objects may have been moved since the last step; without this the cast would test their old
    // places.
    w->SyncTransforms();
    out.world = &PhysicsWorldImpl::Of(*w);
    out.dir = direction / len;
    // The default infinite distance becomes a finite end point here: direction (0, 0, 5) with no
    // limit is cast as (0, 0, 1) over 100000 units.
    out.length = std::min(maxDistance, kMaxCastLength);
    return true;
}

// The filter shared by the callbacks below. An object without a PhysicsBody behind it is never a
// hit. Mask 0x5 lets in layers 0 and 2 only, and triggers are dropped only when the caller asks
// for Ignore.
bool Accepts(const btCollisionObject* obj, uint32_t mask, QueryTriggerInteraction triggers) {
    auto* pb = static_cast<PhysicsBody*>(obj->getUserPointer());
    if (!pb) return false;
    if (!((mask >> (pb->owner->layer() & 31)) & 1u)) return false;
    if (triggers == QueryTriggerInteraction::Ignore && pb->collider->m_IsTrigger) return false;
    return true;
}

// Collects every collider along the ray, one hit each. It holds the ray's ends because Bullet
// hands over only a fraction, from which point and distance are worked out.
struct RayAll : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    QueryTriggerInteraction triggers;
    float length;
    std::vector<RaycastHit> hits;
    btVector3 from, to;
    RayAll(uint32_t m, QueryTriggerInteraction t, float len, btVector3 f, btVector3 e)
        : mask(m), triggers(t), length(len), from(f), to(e) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        auto* pb = static_cast<PhysicsBody*>(r.m_collisionObject->getUserPointer());
        // Bullet may give the normal in the object's own space; it is then turned by the object's
        // rotation.
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // One collider can be reported several times, for instance by different parts of its
        // shape; only the nearest report is kept.
        for (auto& h : hits)
            if (h.collider.get() == pb->collider) {
                if (r.m_hitFraction * length < h.distance) {
                    h.distance = r.m_hitFraction * length;
                    h.point = Gl(from.lerp(to, r.m_hitFraction));
                    h.normal = Gl(n);
                }
                return m_closestHitFraction;
            }
        RaycastHit h;
        h.collider = pb->collider;
        h.distance = r.m_hitFraction * length;
        h.point = Gl(from.lerp(to, r.m_hitFraction));
        h.normal = Gl(n);
        hits.push_back(h);
        // The fraction returned is where Bullet cuts the ray. Leaving it unchanged lets colliders
        // further along still be reported.
        return m_closestHitFraction; // keep going
    }
};

// Bullet's own closest-hit callback with the layer and trigger filter in place of its group check.
struct RayFirst : btCollisionWorld::ClosestRayResultCallback {
    uint32_t mask;
    QueryTriggerInteraction triggers;
    RayFirst(uint32_t m, QueryTriggerInteraction t, btVector3 f, btVector3 e) : ClosestRayResultCallback(f, e), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
};

// The sweep counterpart of RayAll. With firstOnly each hit shortens the sweep, so Bullet can skip
// what lies beyond it.
struct SweepAll : btCollisionWorld::ConvexResultCallback {
    uint32_t mask;
    QueryTriggerInteraction triggers;
    float length;
    bool firstOnly;
    std::vector<RaycastHit> hits;
    SweepAll(uint32_t m, QueryTriggerInteraction t, float len, bool first) : mask(m), triggers(t), length(len), firstOnly(first) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        auto* pb = static_cast<PhysicsBody*>(r.m_hitCollisionObject->getUserPointer());
        const btVector3 n =
            normalInWorld ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h;
        h.collider = pb->collider;
        h.distance = r.m_hitFraction * length;
        // Despite its name, Bullet gives this point in world space, so it needs no conversion,
        // unlike the normal.
        h.point = Gl(r.m_hitPointLocal);
        h.normal = Gl(n);
        bool replaced = false;
        for (auto& old : hits)
            if (old.collider.get() == pb->collider) {
                if (h.distance < old.distance) old = h;
                replaced = true;
            }
        if (!replaced) hits.push_back(h);
        // The base class does not lower its own fraction, so it is done here; otherwise Bullet
        // would go on testing objects behind the hit.
        if (firstOnly) m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
        return firstOnly ? r.m_hitFraction : m_closestHitFraction;
    }
};

// Nearest first; Bullet reports hits in no useful order. Hits at equal distance keep the order
// they were reported in.
void SortHits(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

// Shared body of the sphere and box casts. The shape belongs to the caller and is used only during
// the call.
std::vector<RaycastHit> Sweep(const char* call, const btConvexShape& shape, const glm::vec3& origin, const glm::quat& rot,
                              const glm::vec3& direction, float maxDistance, uint32_t mask, QueryTriggerInteraction triggers,
                              bool firstOnly) {
    CastSetup s;
    if (!PrepareCast(call, origin, direction, maxDistance, s)) return {};
    // Both ends have the same rotation, so the shape slides without turning. Normalizing accepts
    // an orientation that is not quite of unit length.
    const btTransform from(Bt(glm::normalize(rot)), Bt(origin));
    const btTransform to(Bt(glm::normalize(rot)), Bt(origin + s.dir * s.length));
    SweepAll cb(mask, triggers, s.length, firstOnly);
    s.world->world.convexSweepTest(&shape, from, to, cb);
    SortHits(cb.hits);
    // Several hits may be gathered before the sweep narrows to the nearest, so the sorted list is
    // cut to its front.
    if (firstOnly && cb.hits.size() > 1) cb.hits.resize(1);
    // A member of a local is not moved by itself on return; std::move saves copying the list.
    return std::move(cb.hits);
}

} // namespace

// hit is written only when true is returned; on a miss the caller's value stays as it was.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    CastSetup s;
    if (!PrepareCast("Raycast", origin, direction, maxDistance, s)) return false;
    const btVector3 from = Bt(origin), to = Bt(origin + s.dir * s.length);
    RayFirst cb(layerMask, triggers, from, to);
    s.world->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    auto* pb = static_cast<PhysicsBody*>(cb.m_collisionObject->getUserPointer());
    hit.collider = pb->collider;
    hit.point = Gl(cb.m_hitPointWorld);
    hit.normal = Gl(cb.m_hitNormalWorld);
    // Scaled by the clamped length, not maxDistance: fraction 0.25 of a 40 unit cast is 10.
    hit.distance = cb.m_closestHitFraction * s.length;
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    CastSetup s;
    if (!PrepareCast("RaycastAll", origin, direction, maxDistance, s)) return {};
    const btVector3 from = Bt(origin), to = Bt(origin + s.dir * s.length);
    RayAll cb(layerMask, triggers, s.length, from, to);
    s.world->world.rayTest(from, to, cb);
    SortHits(cb.hits);
    // Moved explicitly for the same reason as in Sweep.
    return std::move(cb.hits);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, QueryTriggerInteraction triggers) {
    // A NaN or infinite radius is warned about; zero or less quietly hits nothing.
    if (!Usable(std::isfinite(radius), "SphereCast", "the radius") || !(radius > 0)) return false;
    btSphereShape shape(radius);
    // A sphere looks the same however it is turned, so the identity rotation will do.
    auto hits = Sweep("SphereCast", shape, origin, glm::quat(1, 0, 0, 0), direction, maxDistance, layerMask, triggers, true);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                                               uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (!Usable(std::isfinite(radius), "SphereCastAll", "the radius") || !(radius > 0)) return {};
    btSphereShape shape(radius);
    return Sweep("SphereCastAll", shape, origin, glm::quat(1, 0, 0, 0), direction, maxDistance, layerMask, triggers, false);
}

bool Physics::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction, RaycastHit& hit,
                      const glm::quat& orientation, float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (!Usable(Finite(halfExtents), "BoxCast", "the size") || !Usable(QuatOk(orientation), "BoxCast", "the orientation")) return false;
    // Negative sizes are taken as positive and a flat side gets a little thickness, so the shape
    // keeps a volume: (-1, 0, 2) becomes (1, 0.0001, 2).
    btBoxShape shape(Bt(glm::max(glm::abs(halfExtents), glm::vec3(1e-4f))));
    auto hits = Sweep("BoxCast", shape, center, orientation, direction, maxDistance, layerMask, triggers, true);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                                            const glm::quat& orientation, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    if (!Usable(Finite(halfExtents), "BoxCastAll", "the size") || !Usable(QuatOk(orientation), "BoxCastAll", "the orientation")) return {};
    btBoxShape shape(Bt(glm::max(glm::abs(halfExtents), glm::vec3(1e-4f))));
    return Sweep("BoxCastAll", shape, center, orientation, direction, maxDistance, layerMask, triggers, false);
}

// Lists each touched collider once, in the order Bullet finds them, not by distance.
std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    if (!Usable(Finite(center), "OverlapSphere", "the centre") || !Usable(std::isfinite(radius), "OverlapSphere", "the radius") ||
        !(radius > 0))
        return out;
    PhysicsWorld* w = PhysicsWorld::Find();
    if (!w) return out;
    w->SyncTransforms();
    btSphereShape shape(radius);
    // The probe is never added to the world, so other queries and the simulation do not meet it.
    // It has no user pointer, which the callback relies on to tell it from a collider.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
    struct Cb : btCollisionWorld::ContactResultCallback {
        uint32_t mask;
        QueryTriggerInteraction triggers;
        std::vector<Collider*>* out;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return Accepts(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1, int,
                                 int) override {
            // A positive distance means the surfaces are still apart, so the point is no overlap.
            if (pt.getDistance() > 0) return 0;
            // Bullet may pass the probe on either side; the object with a user pointer is the
            // collider.
            const btCollisionObject* o = w0->getCollisionObject()->getUserPointer() ? w0->getCollisionObject() : w1->getCollisionObject();
            auto* pb = static_cast<PhysicsBody*>(o->getUserPointer());
            // A collider can yield several contact points, hence the search before adding it.
            if (pb && std::find(out->begin(), out->end(), pb->collider) == out->end()) out->push_back(pb->collider);
            return 0;
        }
    } cb;
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.out = &out;
    // The callback fills out through its pointer while this call runs, so the list is complete
    // when it returns.
    PhysicsWorldImpl::Of(*w).world.contactTest(&probe, cb);
    return out;
}

} // namespace eng
