#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/serialize/TypeRegistry.h"

namespace eng {

// The id is cut to an int, so different masks prove different owners, while equal masks prove
// nothing. The filter relies on just that one direction.
int PairFilter::Mask(const PhysicsBody& pb) { return static_cast<int>(pb.owner->GetInstanceID()); }

int PairFilter::FromTags(int g0, int m0, int g1, int m1) const {
    if ((g0 & kSignatureBits) != kSignature || (g1 & kSignatureBits) != kSignature) return -1;
    if (((g0 | g1) & kMoves) == 0) return 0; // two still statics
    if (!world->LayersTouch(g0 & 31, g1 & 31)) return 0;
    if (m0 != m1 && world->ignoredPairs.empty()) return 1;
    return -1;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (const int tags =
            FromTags(p0->m_collisionFilterGroup, p0->m_collisionFilterMask, p1->m_collisionFilterGroup, p1->m_collisionFilterMask);
        tags >= 0)
        return tags == 1;
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* a = static_cast<PhysicsBody*>(o0->getUserPointer());
    auto* b = static_cast<PhysicsBody*>(o1->getUserPointer());
    if (!a || !b) return true; // query shapes
    return world->PairAllowed(a, b);
}

PhysicsWorldImpl::PhysicsWorldImpl() {
    std::fill(std::begin(layerMatrix), std::end(layerMatrix), 0xFFFFFFFFu);
    // The exact sphere-box test is much cheaper than the general convex one.
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    filter.world = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    broadphase.direct(&dispatcher, &filter);
    world.setForceUpdateAllAabbs(false);
    world.setGravity(Bt(gravity));
}

// Sorting the ids gives both argument orders one key: ids 9 and 4 give {4, 9} either way round.
std::pair<uint64_t, uint64_t> PhysicsWorldImpl::IgnoreKey(const Collider* a, const Collider* b) {
    uint64_t x = a->GetInstanceID(), y = b->GetInstanceID();
    if (x > y) std::swap(x, y);
    return {x, y};
}

void PhysicsWorldImpl::SetGravity(const glm::vec3& g) {
    gravity = g;
    world.setGravity(Bt(g));
    // Bullet's own setGravity passes over sleeping bodies, so the new value is also given to each
    // simulated body here. This does not wake them.
    for (auto& pb : bodies)
        if (pb->dynamic && pb->rb && pb->rb->m_UseGravity) pb->body->setGravity(Bt(g));
}

// Builds the shape at the transform's current scale and records that scale for Sync to compare.
// The old shape is freed at the end, so a body that used it must be out of the world and be given
// the new one before it returns.
void PhysicsWorldImpl::BuildShape(PhysicsBody& pb) {
    Collider* c = pb.collider;
    const glm::vec3 s = c->transform()->lossyScale();
    pb.lastScale = s;
    // Sizes use the absolute scale, but the centre offset keeps the sign: with a scale of -2 and a
    // centre of 1 on an axis, the offset is -2.
    const glm::vec3 as = glm::abs(s);
    std::unique_ptr<btCollisionShape> shape;
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        const glm::vec3 he(SafeSize(box->m_Size.x * as.x) * 0.5f, SafeSize(box->m_Size.y * as.y) * 0.5f,
                           SafeSize(box->m_Size.z * as.z) * 0.5f);
        auto b = std::make_unique<btBoxShape>(Bt(he));
        // The margin lies inside the box, so a thin box needs a smaller one: a thickness of 0.1
        // gives a half extent of 0.05 and a margin of 0.025, while a unit box gets 0.04.
        b->setMargin(std::min(0.04f, std::min({he.x, he.y, he.z}) * 0.5f));
        shape = std::move(b);
    } else if (auto* sph = dynamic_cast<SphereCollider*>(c)) {
        // A sphere cannot be stretched, so the largest axis scale counts: radius 0.5 at scale (1,
        // 3, 2) becomes 1.5.
        shape = std::make_unique<btSphereShape>(SafeSize(sph->m_Radius * std::max({as.x, as.y, as.z})));
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
        // The clamp keeps the axis a valid index into the scale vector.
        const int axis = std::clamp(cap->m_Direction, 0, 2);
        const float axisScale = as[axis];
        const float otherScale = std::max(as[(axis + 1) % 3], as[(axis + 2) % 3]);
        const float r = SafeSize(cap->m_Radius * otherScale);
        // Bullet's capsule height leaves out the two caps: a total height of 2 with radius 0.5
        // gives 1. A height below the diameter gives 0, which leaves just a sphere.
        const float h = std::max(0.0f, SafeSize(cap->m_Height * axisScale) - 2 * r);
        if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, h);
        else if (axis == 2) shape = std::make_unique<btCapsuleShapeZ>(r, h);
        else shape = std::make_unique<btCapsuleShape>(r, h);
    } else {
        // Other collider kinds get a fixed, unscaled sphere, so the body always has a shape.
        shape = std::make_unique<btSphereShape>(0.5f);
    }
    // A centre or scale that is not finite would carry NaN into the world: no offset then.
    pb.centerOffset = c->m_Center * s;
    if (!Finite(pb.centerOffset)) pb.centerOffset = glm::vec3(0.0f);
    pb.shape = std::move(shape);
}

// Which rigidbody drives this collider: the enabled one on its object, unless another
// collider of the object already holds it.
Rigidbody* PhysicsWorldImpl::DrivingRigidbody(PhysicsBody& pb) {
    Rigidbody* rb = pb.owner->GetComponent<Rigidbody>();
    if (!rb || rb == leaving || !rb->isActiveAndEnabled()) return nullptr;
    // One rigidbody drives at most one body. With several colliders on an object, the one
    // configured first gets it, so callers control the choice by their order of calls.
    for (auto& other : bodies)
        if (other.get() != &pb && other->rb == rb) return nullptr;
    return rb;
}

// Puts the body into the Bullet world with the flags its collider and rigidbody call for.
void PhysicsWorldImpl::Configure(PhysicsBody& pb, bool inWorld) {
    if (inWorld) world.removeRigidBody(pb.body.get());
    btRigidBody& body = *pb.body;
    pb.rb = nullptr;
    pb.rb = DrivingRigidbody(pb);
    const bool wasDynamic = pb.dynamic;
    pb.dynamic = pb.rb && !pb.rb->m_IsKinematic;
    dynamicBodies += static_cast<int>(pb.dynamic) - static_cast<int>(wasDynamic);
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    pb.trigger = pb.collider->m_IsTrigger;
    if (pb.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (pb.dynamic) {
        const float mass = std::isfinite(pb.rb->m_Mass) && pb.rb->m_Mass > 0 ? pb.rb->m_Mass : 1.0f;
        btVector3 inertia(0, 0, 0);
        pb.shape->calculateLocalInertia(mass, inertia);
        body.setCollisionFlags(flags);
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        const int k = pb.rb->m_Constraints;
        body.setLinearFactor(btVector3(k & RigidbodyConstraints::FreezePositionX ? 0 : 1, k & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                                       k & RigidbodyConstraints::FreezePositionZ ? 0 : 1));
        body.setAngularFactor(btVector3(k & RigidbodyConstraints::FreezeRotationX ? 0 : 1,
                                        k & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                                        k & RigidbodyConstraints::FreezeRotationZ ? 0 : 1));
        const auto damp = [](float d) { return std::isfinite(d) && d > 0 ? 1.0f - std::exp(-d) : 0.0f; };
        body.setDamping(damp(pb.rb->m_Drag), damp(pb.rb->m_AngularDrag));
        if (pb.rb->m_UseGravity) body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        else body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    } else {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        if (pb.rb || pb.moving) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            pb.moving = true;
        } else {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        }
        body.setCollisionFlags(flags);
    }
    world.addRigidBody(&body, PairFilter::Group(pb), PairFilter::Mask(pb));
    if (pb.dynamic) {
        body.setGravity(pb.rb->m_UseGravity ? Bt(gravity) : btVector3(0, 0, 0));
    } else if (pb.moving) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    }
}

// Pass stepNext only when a step follows at once: active moving bodies then leave their bounds to
// that step, and the others are updated here.
void PhysicsWorldImpl::Place(PhysicsBody& pb, const glm::vec3& pos, const glm::quat& rot, bool stepNext) {
    // Keep the last good placement rather than carry NaN into the world.
    if (!Finite(pos) || !QuatOk(rot)) return;
    pb.lastPos = pos;
    pb.lastRot = rot;
    const btTransform t = BodyTransform(pb, pos, rot);
    pb.body->setWorldTransform(t);
    // A simulated body jumps without gaining speed. A kinematic one keeps its old interpolation
    // transform, since Bullet derives its velocity from the distance between the two.
    if (pb.dynamic) pb.body->setInterpolationWorldTransform(t);
    if (!stepNext || !pb.body->isActive() || !(pb.dynamic || pb.moving)) world.updateSingleAabb(pb.body.get());
}

void PhysicsWorldImpl::Sync(PhysicsBody& pb, bool stepNext) {
    if (const int layer = pb.owner->layer(); layer != pb.layer) {
        pb.layer = layer;
        Tag(pb);
    }
    Transform* tr = pb.watch.transform;
    if (!tr) return;
    const glm::vec3 pos = tr->position();
    const glm::quat rot = tr->rotation();
    if (pos == pb.lastPos && rot == pb.lastRot) return;
    if (!Finite(pos) || !QuatOk(rot)) return; // keep the last good placement
    const glm::vec3 scale = tr->lossyScale();
    if (scale != pb.lastScale) {
        Rebuild(pb);
        return;
    }
    if (!pb.dynamic && !pb.moving) {
        pb.moving = true; // a static that moves becomes a kinematic mover
        Configure(pb, true);
    }
    if (pb.dynamic) pb.body->activate(true);
    Place(pb, pos, rot, stepNext);
}

// Swaps the shape while the body is out of the world. The recorded overlaps stay, so a pair that
// still touches in the next step goes on as inside instead of being entered again.
void PhysicsWorldImpl::Rebuild(PhysicsBody& pb) {
    world.removeRigidBody(pb.body.get());
    BuildShape(pb);
    pb.body->setCollisionShape(pb.shape.get());
    // A simulated body counts as having moved too: if Configure finds no rigidbody for it, it
    // becomes a kinematic mover rather than a static.
    if (pb.dynamic || pb.moving) pb.moving = true;
    Configure(pb, false);
    Transform* tr = pb.collider->transform();
    Place(pb, tr->position(), tr->rotation());
    // Placed where it was when the transform holds no usable place: the new offset still counts.
    if (!Finite(tr->position()) || !QuatOk(tr->rotation())) {
        pb.body->setWorldTransform(BodyTransform(pb, pb.lastPos, pb.lastRot));
        world.updateSingleAabb(pb.body.get());
    }
}

void PhysicsWorldImpl::BodyMoved(TransformWatch& w) {
    PhysicsBody* pb = static_cast<BodyWatch&>(w).body;
    if (pb->movedSlot >= 0) return;
    pb->movedSlot = static_cast<int>(pb->world->moved.size());
    pb->world->moved.push_back(pb);
}

void PhysicsWorldImpl::SyncMoved(bool stepNext) {
    // Marks from here on go into the list afresh.
    Transform::NewMarkRound();
    std::erase(moved, nullptr);
    // Usually in order already: the same hooks move the same bodies step after step.
    const auto bySlot = [](const PhysicsBody* a, const PhysicsBody* b) { return a->slot < b->slot; };
    if (!std::is_sorted(moved.begin(), moved.end(), bySlot)) std::sort(moved.begin(), moved.end(), bySlot);
    for (PhysicsBody* pb : moved) pb->movedSlot = -1;
    // A sync touches no transform, so nothing joins the list while it is walked.
    for (PhysicsBody* pb : moved) Sync(*pb, stepNext);
    moved.clear();
}

void PhysicsWorldImpl::PairIndex() {
    if (pairIndexFresh) return;
    pairIndexFresh = true;
    ++pairRound;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const BodyPair& p = pairs[i].second;
        if (p.gone) continue;
        for (PhysicsBody* side : {p.a, p.b}) {
            if (side->pairRound != pairRound) {
                side->pairRound = pairRound;
                side->pairSlots.clear();
            }
            side->pairSlots.push_back(static_cast<uint32_t>(i));
        }
    }
}

void PhysicsWorldImpl::WriteBack(PhysicsBody& pb) {
    // A sleeping body has not moved, so its transform is left untouched.
    if (!pb.body->isActive()) return;
    const btTransform& t = pb.body->getWorldTransform();
    const glm::quat rot = glm::normalize(Gl(t.getRotation()));
    // Bullet's origin is the collider's centre, so the rotated offset comes off again: a body at
    // height 5 with an offset of 1 and no rotation puts the object at height 4.
    const glm::vec3 pos = Gl(t.getOrigin()) - rot * pb.centerOffset;
    if (!Finite(pos) || !Finite(rot)) return;
    pb.collider->transform()->SetPositionAndRotation(pos, rot);
    // Read back what the transform holds, so the next sync sees no change.
    pb.lastPos = pb.collider->transform()->position();
    pb.lastRot = pb.collider->transform()->rotation();
}

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : m_Impl(std::make_unique<PhysicsWorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() { Shutdown(); }

PhysicsWorld* PhysicsWorld::Find() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetModule<PhysicsWorld>() : nullptr;
}

// Creates the module on first use, unlike Find, and returns null when no runtime exists.
PhysicsWorld* PhysicsWorld::Get() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    if (auto* w = rt->GetModule<PhysicsWorld>()) return w;
    return static_cast<PhysicsWorld*>(rt->AddModule(std::make_unique<PhysicsWorld>()));
}

size_t PhysicsWorld::colliderCount() const { return m_Impl->bodies.size(); }
size_t PhysicsWorld::overlapCount() const { return m_Impl->pairs.size() - m_Impl->gonePairs; }

void PhysicsWorld::Shutdown() {
    if (!m_Impl) return;
    PhysicsWorldImpl& m = *m_Impl;
    for (auto& pb : m.bodies) {
        if (pb->alive) {
            if (ObjectTable::Lookup(pb->collider->handle()) == pb->collider) pb->collider->m_Body = nullptr;
            m.world.removeRigidBody(pb->body.get());
        }
        Transform::Unwatch(pb->watch);
        pb->alive = false;
        if (m.delivering()) m.departed.push_back(std::move(pb));
    }
    m.bodies.clear();
    m.changes.clear();
    m.dynamicBodies = 0;
    m.moved.clear();
    m.pairs.clear();
    m.PairsReplaced();
}

void PhysicsWorldImpl::Lock() {
    if (locks++ == 0)
        if (Runtime* rt = Runtime::Current()) rt->HoldFrees();
}

void PhysicsWorldImpl::Unlock() {
    if (locks > 1) {
        --locks;
        return;
    }
    ApplyChanges();
    locks = 0;
    departed.clear();
    if (Runtime* rt = Runtime::Current()) rt->ReleaseFrees();
}

// Still locked: the left notifications of what leaves go out under the same rule, and what their
// handlers change is applied in a further round.
void PhysicsWorldImpl::ApplyChanges() {
    while (!changes.empty()) {
        std::vector<Change> batch;
        batch.swap(changes);
        std::vector<PairEvent> lefts;
        std::vector<std::pair<Contact, Contact>> contacts;
        // Leaving first, so that a collider coming back or taking over a rigidbody finds the
        // world without those that went.
        for (const Change& c : batch)
            if (c.kind == Change::Kind::Leave) Leave(*c.body, lefts, contacts);
        for (const Change& c : batch) {
            switch (c.kind) {
            case Change::Kind::Leave: break;
            case Change::Kind::Join:
                if (auto* col = static_cast<Collider*>(ObjectTable::Lookup(c.handle)))
                    if (col->wasCreated() && col->isActiveAndEnabled()) Register(*col);
                break;
            case Change::Kind::Reshape:
                if (c.body->alive) Rebuild(*c.body);
                break;
            case Change::Kind::Rigidbody:
                if (auto* go = static_cast<GameObject*>(ObjectTable::Lookup(c.handle))) RigidbodyChangedNow(*go);
                break;
            case Change::Kind::SyncAll: SyncMoved(false); break;
            }
        }
        Walk(lefts, contacts);
    }
}

void PhysicsWorld::Register(Collider& c) {
    if (c.m_Body || !c.gameObject()) return;
    PhysicsWorldImpl& m = *m_Impl;
    if (m.delivering()) {
        m.changes.push_back({PhysicsWorldImpl::Change::Kind::Join, nullptr, c.handle()});
        return;
    }
    m.Register(c);
}

void PhysicsWorldImpl::Register(Collider& c) {
    if (c.m_Body) return;
    PhysicsWorldImpl& m = *this;
    auto pb = std::make_unique<PhysicsBody>();
    pb->collider = &c;
    pb->owner = c.gameObject();
    pb->world = this;
    pb->watch.body = pb.get();
    pb->watch.moved = &PhysicsWorldImpl::BodyMoved;
    pb->serial = m.nextSerial++;
    pb->handle = c.handle();
    pb->layer = pb->owner->layer();
    m.BuildShape(*pb);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, pb->shape.get());
    pb->body = std::make_unique<btRigidBody>(info);
    pb->body->setUserPointer(pb.get());
    pb->body->setUserIndex(static_cast<int>(pb->serial));
    PhysicsBody* raw = pb.get();
    c.m_Body = raw;
    raw->slot = m.bodies.size();
    m.bodies.push_back(std::move(pb));
    Transform* tr = c.transform();
    tr->Watch(raw->watch);
    raw->lastPos = tr->position();
    raw->lastRot = tr->rotation();
    // A transform without a usable place puts the body at the origin until it gets one.
    const glm::vec3 pos = Finite(raw->lastPos) ? raw->lastPos : glm::vec3(0.0f);
    const glm::quat rot = QuatOk(raw->lastRot) ? raw->lastRot : glm::quat(1, 0, 0, 0);
    raw->body->setWorldTransform(m.BodyTransform(*raw, pos, rot));
    // Kinematic velocity is measured from here, not from the origin the body was made at.
    raw->body->setInterpolationWorldTransform(raw->body->getWorldTransform());
    m.Configure(*raw, false);
    if (raw->rb) {
        Rigidbody* rb = raw->rb;
        raw->body->setLinearVelocity(Bt(rb->m_PendingVelocity));
        raw->body->setAngularVelocity(Bt(rb->m_PendingAngular));
    }
}

// Muted at once: out of the queries, hears nothing more. Its pairs end when the world opens.
void PhysicsWorld::Unregister(Collider& c) {
    PhysicsBody* pb = c.m_Body;
    if (!pb) return;
    PhysicsWorldImpl& m = *m_Impl;
    if (pb->rb) {
        pb->rb->m_PendingVelocity = Gl(pb->body->getLinearVelocity());
        pb->rb->m_PendingAngular = Gl(pb->body->getAngularVelocity());
    }
    m.world.removeRigidBody(pb->body.get());
    pb->alive = false;
    c.m_Body = nullptr;
    Transform::Unwatch(pb->watch);
    if (pb->movedSlot >= 0) m.moved[static_cast<size_t>(pb->movedSlot)] = nullptr;
    pb->movedSlot = -1;
    m.Lock();
    m.changes.push_back({PhysicsWorldImpl::Change::Kind::Leave, pb, {}});
    m.Unlock();
}

void PhysicsWorldImpl::Leave(PhysicsBody& pb, std::vector<PairEvent>& lefts, std::vector<std::pair<Contact, Contact>>& contacts) {
    PhysicsWorldImpl& m = *this;
    // Its pairs end in the order of the pair list; they stay in it, marked, until the next step.
    m.PairIndex();
    if (pb.pairRound == m.pairRound)
        for (const uint32_t slot : pb.pairSlots) {
            BodyPair& p = m.pairs[slot].second;
            if (p.gone) continue;
            p.gone = true;
            ++m.gonePairs;
            // Only a side told of the entry hears of the end.
            if (!p.heardA && !p.heardB) continue;
            auto& [ca, cb] = contacts.emplace_back();
            ca.thisCollider = cb.collider = p.a->collider;
            cb.thisCollider = ca.collider = p.b->collider;
            lefts.push_back(
                {PairEvent::Kind::Left, p.trigger, p.a, p.b, p.trigger ? -1 : static_cast<int>(contacts.size() - 1), {p.heardA, p.heardB}});
        }
    pb.pairSlots = {};
    Rigidbody* freed = pb.dynamic || pb.rb ? pb.rb : nullptr;
    if (pb.dynamic) --m.dynamicBodies;
    const size_t i = pb.slot;
    if (i + 1 != m.bodies.size()) {
        std::swap(m.bodies[i], m.bodies.back());
        m.bodies[i]->slot = i;
    }
    m.departed.push_back(std::move(m.bodies.back()));
    m.bodies.pop_back();
    // Another collider of the object may now take over the rigidbody.
    if (freed)
        for (auto& other : m.bodies)
            if (other->owner == pb.owner && !other->rb) {
                m.Configure(*other, true);
                if (other->rb) break;
            }
}

void PhysicsWorld::RebuildShape(Collider& c) {
    if (!c.m_Body) return;
    PhysicsWorldImpl& m = *m_Impl;
    if (m.delivering()) m.changes.push_back({PhysicsWorldImpl::Change::Kind::Reshape, c.m_Body, {}});
    else m.Rebuild(*c.m_Body);
}

void PhysicsWorld::RigidbodyChanged(Rigidbody& rb) {
    GameObject* go = rb.gameObject();
    if (!go) return;
    PhysicsWorldImpl& m = *m_Impl;
    if (m.delivering()) m.changes.push_back({PhysicsWorldImpl::Change::Kind::Rigidbody, nullptr, go->handle()});
    else m.RigidbodyChangedNow(*go);
}

void PhysicsWorldImpl::RigidbodyChangedNow(GameObject& go) {
    PhysicsWorldImpl& m = *this;
    // Release first so that the first collider of the object takes the body again.
    std::vector<PhysicsBody*> mine;
    for (auto& pb : m.bodies)
        if (pb->owner == &go) mine.push_back(pb.get());
    for (PhysicsBody* pb : mine) pb->rb = nullptr;
    std::sort(mine.begin(), mine.end(), [](PhysicsBody* a, PhysicsBody* b) { return a->serial < b->serial; });
    for (PhysicsBody* pb : mine) {
        // A body that was simulated goes on as a kinematic mover if it is no longer: it stands
        // wherever it fell and still meets the colliders that never move.
        if (pb->dynamic) pb->moving = true;
        m.Configure(*pb, true);
    }
}

void PhysicsWorld::SyncTransforms() {
    PhysicsWorldImpl& m = *m_Impl;
    if (m.delivering()) m.changes.push_back({PhysicsWorldImpl::Change::Kind::SyncAll, nullptr, {}});
    else m.SyncMoved(false);
}

void PhysicsWorld::ComponentDestroyed(Component& c) {
    if (auto* col = dynamic_cast<Collider*>(&c)) {
        Unregister(*col);
    } else if (auto* rb = dynamic_cast<Rigidbody*>(&c)) {
        // Still enabled while it goes: the colliders it drove let go of it now, not after it is freed.
        m_Impl->leaving = rb;
        // While leaving is set, DrivingRigidbody refuses this rigidbody, so the bodies it
        // simulated turn into kinematic movers.
        RigidbodyChanged(*rb);
        m_Impl->leaving = nullptr;
    }
}

} // namespace eng
