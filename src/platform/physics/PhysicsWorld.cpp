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

int PairFilter::Mask(const PhysicsBody& pb) { return static_cast<int>(pb.owner->GetInstanceID()); }

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const int g0 = p0->m_collisionFilterGroup, g1 = p1->m_collisionFilterGroup;
    if ((g0 & kSignatureBits) == kSignature && (g1 & kSignatureBits) == kSignature) {
        if (((g0 | g1) & kMoves) == 0) return false; // two still statics
        if (!world->LayersTouch(g0 & 31, g1 & 31)) return false;
        if (p0->m_collisionFilterMask != p1->m_collisionFilterMask && world->ignoredPairs.empty()) return true;
    }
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
    world.setForceUpdateAllAabbs(false);
    world.setGravity(Bt(gravity));
}

std::pair<uint64_t, uint64_t> PhysicsWorldImpl::IgnoreKey(const Collider* a, const Collider* b) {
    uint64_t x = a->GetInstanceID(), y = b->GetInstanceID();
    if (x > y) std::swap(x, y);
    return {x, y};
}

void PhysicsWorldImpl::SetGravity(const glm::vec3& g) {
    gravity = g;
    world.setGravity(Bt(g));
    for (auto& pb : bodies)
        if (pb->dynamic && pb->rb && pb->rb->m_UseGravity) pb->body->setGravity(Bt(g));
}

void PhysicsWorldImpl::BuildShape(PhysicsBody& pb) {
    Collider* c = pb.collider;
    const glm::vec3 s = c->transform()->lossyScale();
    pb.lastScale = s;
    const glm::vec3 as = glm::abs(s);
    std::unique_ptr<btCollisionShape> shape;
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        const glm::vec3 he(SafeSize(box->m_Size.x * as.x) * 0.5f, SafeSize(box->m_Size.y * as.y) * 0.5f,
                           SafeSize(box->m_Size.z * as.z) * 0.5f);
        auto b = std::make_unique<btBoxShape>(Bt(he));
        b->setMargin(std::min(0.04f, std::min({he.x, he.y, he.z}) * 0.5f));
        shape = std::move(b);
    } else if (auto* sph = dynamic_cast<SphereCollider*>(c)) {
        shape = std::make_unique<btSphereShape>(SafeSize(sph->m_Radius * std::max({as.x, as.y, as.z})));
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
        const int axis = std::clamp(cap->m_Direction, 0, 2);
        const float axisScale = as[axis];
        const float otherScale = std::max(as[(axis + 1) % 3], as[(axis + 2) % 3]);
        const float r = SafeSize(cap->m_Radius * otherScale);
        const float h = std::max(0.0f, SafeSize(cap->m_Height * axisScale) - 2 * r);
        if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, h);
        else if (axis == 2) shape = std::make_unique<btCapsuleShapeZ>(r, h);
        else shape = std::make_unique<btCapsuleShape>(r, h);
    } else {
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

void PhysicsWorldImpl::Place(PhysicsBody& pb, const glm::vec3& pos, const glm::quat& rot, bool stepNext) {
    // Keep the last good placement rather than carry NaN into the world.
    if (!Finite(pos) || !QuatOk(rot)) return;
    pb.lastPos = pos;
    pb.lastRot = rot;
    const btTransform t = BodyTransform(pb, pos, rot);
    pb.body->setWorldTransform(t);
    if (pb.dynamic) pb.body->setInterpolationWorldTransform(t);
    if (!stepNext || !pb.body->isActive() || !(pb.dynamic || pb.moving)) world.updateSingleAabb(pb.body.get());
}

void PhysicsWorldImpl::Sync(PhysicsBody& pb, bool stepNext, bool layers) {
    if (const int layer = layers ? pb.owner->layer() : pb.layer; layer != pb.layer) {
        pb.layer = layer;
        Tag(pb);
    }
    Transform* tr = pb.transform;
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

void PhysicsWorldImpl::Rebuild(PhysicsBody& pb) {
    world.removeRigidBody(pb.body.get());
    BuildShape(pb);
    pb.body->setCollisionShape(pb.shape.get());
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

void PhysicsWorldImpl::WriteBack(PhysicsBody& pb) {
    if (!pb.body->isActive()) return;
    const btTransform& t = pb.body->getWorldTransform();
    const glm::quat rot = glm::normalize(Gl(t.getRotation()));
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

PhysicsWorld* PhysicsWorld::Get() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    if (auto* w = rt->GetModule<PhysicsWorld>()) return w;
    return static_cast<PhysicsWorld*>(rt->AddModule(std::make_unique<PhysicsWorld>()));
}

size_t PhysicsWorld::colliderCount() const { return m_Impl->bodies.size(); }
size_t PhysicsWorld::overlapCount() const { return m_Impl->pairs.size(); }

void PhysicsWorld::Shutdown() {
    if (!m_Impl) return;
    PhysicsWorldImpl& m = *m_Impl;
    for (auto& pb : m.bodies) {
        if (pb->alive) {
            if (ObjectTable::Lookup(pb->collider->handle()) == pb->collider) pb->collider->m_Body = nullptr;
            m.world.removeRigidBody(pb->body.get());
        }
        pb->alive = false;
        if (m.delivering()) m.departed.push_back(std::move(pb));
    }
    m.bodies.clear();
    m.changes.clear();
    m.dynamicBodies = 0;
    m.index.clear();
    m.pairs.clear();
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
            case Change::Kind::SyncAll:
                for (auto& pb : bodies) Sync(*pb);
                break;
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
    pb->transform = pb->owner->transform();
    pb->serial = m.nextSerial++;
    pb->handle = c.handle();
    pb->layer = pb->owner->layer();
    m.BuildShape(*pb);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, pb->shape.get());
    pb->body = std::make_unique<btRigidBody>(info);
    pb->body->setUserPointer(pb.get());
    PhysicsBody* raw = pb.get();
    c.m_Body = raw;
    m.index[raw] = m.bodies.size();
    m.bodies.push_back(std::move(pb));
    Transform* tr = c.transform();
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
    m.Lock();
    m.changes.push_back({PhysicsWorldImpl::Change::Kind::Leave, pb, {}});
    m.Unlock();
}

void PhysicsWorldImpl::Leave(PhysicsBody& pb, std::vector<PairEvent>& lefts, std::vector<std::pair<Contact, Contact>>& contacts) {
    PhysicsWorldImpl& m = *this;
    std::erase_if(m.pairs, [&](const std::pair<uint64_t, BodyPair>& kv) {
        const BodyPair& p = kv.second;
        if (p.a != &pb && p.b != &pb) return false;
        // Only a side told of the entry hears of the end.
        if (!p.heardA && !p.heardB) return true;
        auto& [ca, cb] = contacts.emplace_back();
        ca.thisCollider = cb.collider = p.a->collider;
        cb.thisCollider = ca.collider = p.b->collider;
        lefts.push_back(
            {PairEvent::Kind::Left, p.trigger, p.a, p.b, p.trigger ? -1 : static_cast<int>(contacts.size() - 1), {p.heardA, p.heardB}});
        return true;
    });
    Rigidbody* freed = pb.dynamic || pb.rb ? pb.rb : nullptr;
    if (pb.dynamic) --m.dynamicBodies;
    const size_t i = m.index[&pb];
    m.index.erase(&pb);
    if (i + 1 != m.bodies.size()) {
        std::swap(m.bodies[i], m.bodies.back());
        m.index[m.bodies[i].get()] = i;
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
    else
        for (auto& pb : m.bodies) m.Sync(*pb);
}

void PhysicsWorld::ComponentDestroyed(Component& c) {
    if (auto* col = dynamic_cast<Collider*>(&c)) {
        Unregister(*col);
    } else if (auto* rb = dynamic_cast<Rigidbody*>(&c)) {
        // Still enabled while it goes: the colliders it drove let go of it now, not after it is freed.
        m_Impl->leaving = rb;
        RigidbodyChanged(*rb);
        m_Impl->leaving = nullptr;
    }
}

} // namespace eng
