#pragma once
// Internal to physics/: the Bullet side of PhysicsWorld, shared by the physics .cpp files.
#include <set>
#include <utility>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SweepBroadphase.h"
#include "platform/physics/TriggerDispatcher.h"

namespace eng {

inline uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

// Two colliders overlapping after a step.
struct BodyPair {
    PhysicsBody* a; // lower serial
    PhysicsBody* b;
    bool trigger;
    int manifold; // index of a manifold of this step, -1 for none
    // Whether each side's object has been told it entered; a left goes only to a side that was.
    bool heardA = true, heardB = true;
    bool gone = false; // ended when one side left the world; its bodies may be freed
};

// A notification of a step, to be delivered.
struct PairEvent {
    enum class Kind { Entered, Inside, Left };
    Kind kind;
    bool trigger;
    PhysicsBody* pa; // alive until the world opens again (see PhysicsWorldImpl::departed)
    PhysicsBody* pb;
    int contact; // index of the contact as seen from a and from b, for solid pairs
    bool heard[2]; // for a left: which sides were told of the entry
    int slot = -1; // for an entry: where the pair stands in the step's list
};

struct PhysicsWorldImpl;

// Lets through the broadphase pairs the world's settings allow. It runs for every overlap of
// bounds in every step, so it decides from what each proxy carries where it can: the group holds
// a signature, the layer and whether the body moves, the mask a tag of the owner (equal tags
// are compared in full). The queries filter with their own callbacks, so the two fields are free.
struct PairFilter : btOverlapFilterCallback {
    static constexpr int kSignature = 0x5A000000, kSignatureBits = 0x7F000000, kMoves = 1 << 5, kDynamic = 1 << 6, kTrigger = 1 << 7;
    static int Group(const PhysicsBody& pb) {
        return kSignature | (pb.dynamic || pb.moving ? kMoves : 0) | (pb.dynamic ? kDynamic : 0) | (pb.trigger ? kTrigger : 0) |
               (pb.layer & 31);
    }
    // Pairs of a trigger and a body, neither simulated: tested by the broadphase itself.
    static bool Direct(int g0, int g1) {
        return (g0 & kSignatureBits) == kSignature && (g1 & kSignatureBits) == kSignature && ((g0 | g1) & kDynamic) == 0 &&
               ((g0 | g1) & kTrigger) != 0;
    }
    static int Mask(const PhysicsBody& pb);
    // The decision from the proxies' tags alone where they settle it: 0 or 1, -1 to ask in full.
    int FromTags(int g0, int m0, int g1, int m1) const;
    const PhysicsWorldImpl* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// The dynamics world, with a removal that finds a moving body in its list at once instead of
// searching the list (the list ends as the search would leave it), and does not search it for a
// static body, which never joins it (the world changes a body's flags only while it is out).
struct DynamicsWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        const int n = m_nonStaticRigidBodies.size();
        body->setUserIndex2(n > 0 && m_nonStaticRigidBodies[n - 1] == body ? n - 1 : -1);
    }
    void removeRigidBody(btRigidBody* body) override {
        const int i = body->getUserIndex2(), n = m_nonStaticRigidBodies.size();
        if (i < 0 && body->isStaticObject()) {
            btCollisionWorld::removeCollisionObject(body);
            return;
        }
        if (i < 0 || i >= n || m_nonStaticRigidBodies[i] != body) {
            btDiscreteDynamicsWorld::removeRigidBody(body);
            return;
        }
        m_nonStaticRigidBodies.swap(i, n - 1);
        m_nonStaticRigidBodies[i]->setUserIndex2(i);
        m_nonStaticRigidBodies.pop_back();
        body->setUserIndex2(-1);
        btCollisionWorld::removeCollisionObject(body);
    }
};

struct PhysicsWorldImpl {
    btDefaultCollisionConfiguration config;
    TriggerDispatcher dispatcher{&config};
    SweepBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;

    // Settings of this world; a new runtime starts from the defaults.
    uint32_t layerMatrix[32]; // row l holds the layers that layer l touches
    static inline const glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};
    glm::vec3 gravity = kDefaultGravity;
    std::set<std::pair<uint64_t, uint64_t>> ignoredPairs; // instance ids, lower first

    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    // Bodies whose transform was set since they were last synced; nulls where some left.
    std::vector<PhysicsBody*> moved;
    static void BodyMoved(TransformWatch& w);
    // Syncs the moved bodies in the order of the body list, as a sync of every body would.
    void SyncMoved(bool stepNext);
    std::vector<std::pair<uint64_t, BodyPair>> pairs; // overlaps after the last step, by key
    size_t gonePairs = 0; // of them, ended by a body leaving
    // Which pairs each body has, worked out at the first leave after a step, so that a leave
    // costs what the body has and a teardown stays linear.
    unsigned long long pairRound = 0;
    bool pairIndexFresh = false;
    void PairIndex();
    void PairsReplaced() {
        pairIndexFresh = false;
        gonePairs = 0;
    }
    // Kept from step to step so that a step allocates nothing once they have grown.
    std::vector<std::pair<uint64_t, BodyPair>> sparePairs;
    std::vector<PairEvent> events;
    // The step's pairs are put in order by key and place; used within the collection only.
    std::vector<std::pair<uint64_t, uint32_t>> pairOrder, pairOrderSpare;
    std::vector<std::pair<uint64_t, BodyPair>> pairsInOrder;
    std::vector<std::pair<Contact, Contact>> contacts; // of the step being delivered
    uint32_t nextSerial = 1;
    // While notifications go out the world is locked: what handlers change in it waits here and
    // is applied when the delivery is over, so the delivery walks lists nobody changes.
    struct Change {
        enum class Kind { Leave, Join, Reshape, Rigidbody, SyncAll };
        Kind kind;
        PhysicsBody* body = nullptr; // Leave, Reshape
        Handle handle; // of the collider (Join) or the object (Rigidbody)
    };
    int locks = 0;
    std::vector<Change> changes;
    bool delivering() const { return locks > 0; }
    void Lock();
    void Unlock();
    void ApplyChanges();
    // Takes a muted body out of the world, with a left notification for each side told of an entry.
    void Leave(PhysicsBody& pb, std::vector<PairEvent>& lefts, std::vector<std::pair<Contact, Contact>>& contacts);
    void RigidbodyChangedNow(GameObject& go);
    void Register(Collider& c);
    // Sends the notifications to the components of both sides; call with the world locked.
    void Walk(const std::vector<PairEvent>& events, const std::vector<std::pair<Contact, Contact>>& contacts);
    // Bodies that left the world while locked; freed when it opens, so that the notifications
    // still to go out can ask them whether they are alive.
    std::vector<std::unique_ptr<PhysicsBody>> departed;
    const Rigidbody* leaving = nullptr; // a rigidbody being destroyed, which drives nothing
    int dynamicBodies = 0; // simulated bodies in the world
    bool simulatedLast = false; // the last step ran the dynamics, not only collision detection

    PhysicsWorldImpl();

    static PhysicsWorldImpl& Of(PhysicsWorld& w) { return *w.m_Impl; }
    // Of the current runtime's world, if there is one.
    static PhysicsWorldImpl* Find() {
        PhysicsWorld* w = PhysicsWorld::Find();
        return w ? w->m_Impl.get() : nullptr;
    }

    bool LayersTouch(int a, int b) const { return ((layerMatrix[a & 31] >> (b & 31)) & 1u) != 0; }
    static std::pair<uint64_t, uint64_t> IgnoreKey(const Collider* a, const Collider* b);
    bool PairAllowed(const PhysicsBody* a, const PhysicsBody* b) const {
        if (a->owner == b->owner) return false;
        if (!a->dynamic && !a->moving && !b->dynamic && !b->moving) return false; // two still statics
        if (!LayersTouch(a->layer, b->layer)) return false;
        if (!ignoredPairs.empty() && ignoredPairs.count(IgnoreKey(a->collider, b->collider))) return false;
        return true;
    }
    void SetGravity(const glm::vec3& g);
    // Writes the body's filter tags into its proxy, after a change of layer.
    void Tag(PhysicsBody& pb) {
        if (btBroadphaseProxy* p = pb.body->getBroadphaseHandle()) {
            p->m_collisionFilterGroup = PairFilter::Group(pb);
            p->m_collisionFilterMask = PairFilter::Mask(pb);
            broadphase.Retagged(p);
        }
    }

    void BuildShape(PhysicsBody& pb);
    btTransform BodyTransform(const PhysicsBody& pb, const glm::vec3& pos, const glm::quat& rot) const {
        return btTransform(Bt(rot), Bt(pos + rot * pb.centerOffset));
    }
    Rigidbody* DrivingRigidbody(PhysicsBody& pb);
    void Configure(PhysicsBody& pb, bool inWorld);
    // With `stepNext` the step that follows refreshes the bounds of bodies it simulates.
    void Place(PhysicsBody& pb, const glm::vec3& pos, const glm::quat& rot, bool stepNext = false);
    void Sync(PhysicsBody& pb, bool stepNext = false);
    void Rebuild(PhysicsBody& pb);
    void WriteBack(PhysicsBody& pb);
};

} // namespace eng
