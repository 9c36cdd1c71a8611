#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Runtime.h"

namespace eng {

ENG_REGISTER_TYPE(BoxCollider, "BoxCollider");
ENG_REGISTER_TYPE(SphereCollider, "SphereCollider");
ENG_REGISTER_TYPE(CapsuleCollider, "CapsuleCollider");
ENG_REGISTER_TYPE(Rigidbody, "Rigidbody");

namespace {

// Row l holds the layers that layer l touches.
uint32_t g_LayerMatrix[32] = {
#define ENG_ALL 0xFFFFFFFFu
    ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL,
    ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL,
    ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL, ENG_ALL
#undef ENG_ALL
};
glm::vec3 g_Gravity{0.0f, -9.81f, 0.0f};

bool LayersTouch(int a, int b) { return ((g_LayerMatrix[a & 31] >> (b & 31)) & 1u) != 0; }

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 Gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat Gl(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float SafeSize(float v) {
    v = std::fabs(v);
    return std::isfinite(v) ? std::max(v, 1e-4f) : 1e-4f;
}
uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}
uint64_t HandlePairKey(const Collider* a, const Collider* b) {
    uint64_t x = a->GetInstanceID(), y = b->GetInstanceID();
    if (x > y) std::swap(x, y);
    return x * 0x9E3779B97F4A7C15ull ^ y;
}

} // namespace

struct PhysicsBody {
    Collider* collider = nullptr;
    GameObject* owner = nullptr;
    Handle handle;  // of the collider
    uint32_t serial = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
    Rigidbody* rb = nullptr;   // the rigidbody that drives this collider, if any
    int layer = 0;             // the owner's layer as of the last sync, for the pair filter
    bool alive = true;         // false once its collider left the world
    bool dynamic = false;      // simulated, writes back to the transform
    bool trigger = false;      // the collider's trigger flag as configured
    bool moving = false;       // follows a transform that has moved at least once
    glm::vec3 lastPos{NAN}, lastScale{NAN};
    glm::quat lastRot{NAN, NAN, NAN, NAN};
    glm::vec3 centerOffset{0.0f};  // scaled centre, in the object's rotated frame
};

namespace {

struct Pair {
    PhysicsBody* a;  // lower serial
    PhysicsBody* b;
    bool trigger;
    int manifold;  // index of a manifold of this step, -1 for none
    bool announced = true;  // its entered notification went out (false until then in its first step)
};

enum class EventKind { Entered, Inside, Left };

struct Event {
    EventKind kind;
    bool trigger;
    PhysicsBody* pa;  // alive until the delivery ends (see Impl::departed)
    PhysicsBody* pb;
    Handle ha, hb;    // of the colliders, for a left notification after one left the world
    int contact;      // index of the contact as seen from a and from b, for solid pairs
    uint64_t key;     // of the pair
};

// Pairs of colliders the caller asked never to touch.
std::set<uint64_t>& IgnoredPairs() {
    static std::set<uint64_t> s;
    return s;
}

bool PairAllowed(const PhysicsBody* a, const PhysicsBody* b) {
    if (a->owner == b->owner) return false;
    if (!a->dynamic && !a->moving && !b->dynamic && !b->moving) return false;  // two still statics
    if (!LayersTouch(a->layer, b->layer)) return false;
    if (!IgnoredPairs().empty() && IgnoredPairs().count(HandlePairKey(a->collider, b->collider))) return false;
    return true;
}

struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* a = static_cast<PhysicsBody*>(o0->getUserPointer());
        auto* b = static_cast<PhysicsBody*>(o1->getUserPointer());
        if (!a || !b) return true;  // query shapes
        return PairAllowed(a, b);
    }
};

} // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::unordered_map<PhysicsBody*, size_t> index;
    std::vector<std::pair<uint64_t, Pair>> pairs;  // overlaps after the last step, by key
    std::vector<std::pair<Contact, Contact>> contacts;  // of the step being delivered
    uint32_t nextSerial = 1;
    bool delivering = false;
    // Bodies that left the world while notifications were being sent; freed after them, so that
    // the pairs still to be delivered can ask them whether they are alive.
    std::vector<std::unique_ptr<PhysicsBody>> departed;
    int dynamicBodies = 0;     // simulated bodies in the world
    bool simulatedLast = false;  // the last step ran the dynamics, not only collision detection

    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;

    Impl() {
        // The exact sphere-box test is much cheaper than the general convex one.
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        // One tree-against-tree pass per step instead of one query per moved proxy.
        broadphase.m_deferedcollide = true;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        world.setGravity(Bt(g_Gravity));
    }

    void BuildShape(PhysicsBody& pb) {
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
        pb.centerOffset = c->m_Center * s;
        pb.shape = std::move(shape);
    }

    btTransform BodyTransform(const PhysicsBody& pb, const glm::vec3& pos, const glm::quat& rot) const {
        return btTransform(Bt(rot), Bt(pos + rot * pb.centerOffset));
    }

    // Which rigidbody drives this collider: the enabled one on its object, unless another
    // collider of the object already holds it.
    Rigidbody* DrivingRigidbody(PhysicsBody& pb) {
        Rigidbody* rb = pb.owner->GetComponent<Rigidbody>();
        if (!rb || !rb->isActiveAndEnabled()) return nullptr;
        for (auto& other : bodies)
            if (other.get() != &pb && other->rb == rb) return nullptr;
        return rb;
    }

    // Puts the body into the Bullet world with the flags its collider and rigidbody call for.
    void Configure(PhysicsBody& pb, bool inWorld) {
        if (inWorld) world.removeRigidBody(pb.body.get());
        btRigidBody& body = *pb.body;
        pb.rb = nullptr;
        pb.rb = DrivingRigidbody(pb);
        const bool wasDynamic = pb.dynamic;
        pb.dynamic = pb.rb && !pb.rb->m_IsKinematic;
        dynamicBodies += static_cast<int>(pb.dynamic) - static_cast<int>(wasDynamic);
        int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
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
            body.setLinearFactor(btVector3(k & RigidbodyConstraints::FreezePositionX ? 0 : 1,
                                           k & RigidbodyConstraints::FreezePositionY ? 0 : 1,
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
        world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        if (pb.dynamic) {
            body.setGravity(pb.rb->m_UseGravity ? Bt(g_Gravity) : btVector3(0, 0, 0));
        } else if (pb.moving) {
            body.forceActivationState(DISABLE_DEACTIVATION);
        }
    }

    // With `stepNext` the step that follows refreshes the bounds of bodies it simulates.
    void Place(PhysicsBody& pb, const glm::vec3& pos, const glm::quat& rot, bool stepNext = false) {
        pb.lastPos = pos;
        pb.lastRot = rot;
        const btTransform t = BodyTransform(pb, pos, rot);
        pb.body->setWorldTransform(t);
        if (pb.dynamic) pb.body->setInterpolationWorldTransform(t);
        if (!stepNext || !pb.body->isActive() || !(pb.dynamic || pb.moving)) world.updateSingleAabb(pb.body.get());
    }

    void Sync(PhysicsBody& pb, bool stepNext = false) {
        pb.layer = pb.owner->layer();
        Transform* tr = pb.collider->transform();
        const glm::vec3 pos = tr->position();
        const glm::quat rot = tr->rotation();
        if (pos == pb.lastPos && rot == pb.lastRot) return;
        if (!Finite(pos)) return;  // keep the last good placement
        const glm::vec3 scale = tr->lossyScale();
        if (scale != pb.lastScale) {
            Rebuild(pb);
            return;
        }
        if (!pb.dynamic && !pb.moving) {
            pb.moving = true;  // a static that moves becomes a kinematic mover
            Configure(pb, true);
        }
        if (pb.dynamic) pb.body->activate(true);
        Place(pb, pos, rot, stepNext);
    }

    void Rebuild(PhysicsBody& pb) {
        world.removeRigidBody(pb.body.get());
        BuildShape(pb);
        pb.body->setCollisionShape(pb.shape.get());
        if (pb.dynamic || pb.moving) pb.moving = true;
        Configure(pb, false);
        Transform* tr = pb.collider->transform();
        Place(pb, tr->position(), tr->rotation());
    }

    void WriteBack(PhysicsBody& pb) {
        if (!pb.body->isActive()) return;
        const btTransform& t = pb.body->getWorldTransform();
        const glm::quat rot = glm::normalize(Gl(t.getRotation()));
        const glm::vec3 pos = Gl(t.getOrigin()) - rot * pb.centerOffset;
        if (!Finite(pos)) return;
        pb.collider->transform()->SetPositionAndRotation(pos, rot);
        // Read back what the transform holds, so the next sync sees no change.
        pb.lastPos = pb.collider->transform()->position();
        pb.lastRot = pb.collider->transform()->rotation();
    }
};

// ---------------------------------------------------------------------------------------------

// Ignored collider pairs name colliders of one world only.
PhysicsWorld::PhysicsWorld() : m_Impl(std::make_unique<Impl>()) { IgnoredPairs().clear(); }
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
    for (auto& pb : m_Impl->bodies) {
        if (ObjectTable::Lookup(pb->collider->handle()) == pb->collider) pb->collider->m_Body = nullptr;
        m_Impl->world.removeRigidBody(pb->body.get());
        pb->alive = false;
        if (m_Impl->delivering) m_Impl->departed.push_back(std::move(pb));
    }
    m_Impl->bodies.clear();
    m_Impl->dynamicBodies = 0;
    m_Impl->index.clear();
    m_Impl->pairs.clear();
}

void PhysicsWorld::Register(Collider& c) {
    if (c.m_Body || !c.gameObject()) return;
    Impl& m = *m_Impl;
    auto pb = std::make_unique<PhysicsBody>();
    pb->collider = &c;
    pb->owner = c.gameObject();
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
    raw->body->setWorldTransform(m.BodyTransform(*raw, raw->lastPos, raw->lastRot));
    // Kinematic velocity is measured from here, not from the origin the body was made at.
    raw->body->setInterpolationWorldTransform(raw->body->getWorldTransform());
    m.Configure(*raw, false);
    if (raw->rb) {
        Rigidbody* rb = raw->rb;
        raw->body->setLinearVelocity(Bt(rb->m_PendingVelocity));
        raw->body->setAngularVelocity(Bt(rb->m_PendingAngular));
    }
}

void PhysicsWorld::Unregister(Collider& c) {
    PhysicsBody* pb = c.m_Body;
    if (!pb) return;
    Impl& m = *m_Impl;
    // Collect the overlaps it ends, then leave the world before anyone hears of it.
    struct Left {
        bool trigger;
        Handle ha, hb;
        Contact ca, cb;
    };
    std::vector<Left> left;
    std::erase_if(m.pairs, [&](const std::pair<uint64_t, Pair>& kv) {
        const Pair& p = kv.second;
        if (p.a != pb && p.b != pb) return false;
        // A pair that has not been announced as entered ends without a word.
        if (!p.announced) return true;
        Left e{p.trigger, p.a->collider->handle(), p.b->collider->handle(), {}, {}};
        e.ca.thisCollider = e.cb.collider = p.a->collider;
        e.cb.thisCollider = e.ca.collider = p.b->collider;
        left.push_back(std::move(e));
        return true;
    });
    if (pb->rb) {
        pb->rb->m_PendingVelocity = Gl(pb->body->getLinearVelocity());
        pb->rb->m_PendingAngular = Gl(pb->body->getAngularVelocity());
    }
    Rigidbody* freed = pb->dynamic || pb->rb ? pb->rb : nullptr;
    if (pb->dynamic) --m.dynamicBodies;
    m.world.removeRigidBody(pb->body.get());
    const size_t i = m.index[pb];
    m.index.erase(pb);
    if (i + 1 != m.bodies.size()) {
        std::swap(m.bodies[i], m.bodies.back());
        m.index[m.bodies[i].get()] = i;
    }
    pb->alive = false;
    if (m.delivering) m.departed.push_back(std::move(m.bodies.back()));
    m.bodies.pop_back();
    c.m_Body = nullptr;
    // Another collider of the object may now take over the rigidbody.
    if (freed)
        for (auto& other : m.bodies)
            if (other->owner == c.gameObject() && !other->rb) {
                m.Configure(*other, true);
                if (other->rb) break;
            }

    for (Left& e : left) {
        // The collider that left only tells its own object when that object still listens.
        for (int side = 0; side < 2; ++side) {
            const Handle self = side == 0 ? e.ha : e.hb;
            const Handle other = side == 0 ? e.hb : e.ha;
            auto* sc = static_cast<Collider*>(ObjectTable::Lookup(self));
            auto* oc = static_cast<Collider*>(ObjectTable::Lookup(other));
            if (!sc || !oc || !sc->gameObject()) continue;
            GameObject* go = sc->gameObject();
            for (size_t k = 0; k < go->components().size(); ++k) {
                Component* comp = go->components()[k].get();
                if (!comp->isActiveAndEnabled() || !ObjectTable::Lookup(other)) continue;
                if (e.trigger) comp->OnTriggerLeft(*oc);
                else comp->OnContactEnded(side == 0 ? e.ca : e.cb);
            }
        }
    }
}

void PhysicsWorld::RebuildShape(Collider& c) {
    if (c.m_Body) m_Impl->Rebuild(*c.m_Body);
}

void PhysicsWorld::RigidbodyChanged(Rigidbody& rb) {
    GameObject* go = rb.gameObject();
    if (!go) return;
    Impl& m = *m_Impl;
    // Release first so that the first collider of the object takes the body again.
    std::vector<PhysicsBody*> mine;
    for (auto& pb : m.bodies)
        if (pb->owner == go) mine.push_back(pb.get());
    for (PhysicsBody* pb : mine) pb->rb = nullptr;
    std::sort(mine.begin(), mine.end(), [](PhysicsBody* a, PhysicsBody* b) { return a->serial < b->serial; });
    for (PhysicsBody* pb : mine) {
        const bool wasDynamic = pb->dynamic;
        m.Configure(*pb, true);
        if (wasDynamic && !pb->dynamic) pb->moving = true;
    }
}

void PhysicsWorld::SyncTransforms() {
    for (auto& pb : m_Impl->bodies) m_Impl->Sync(*pb);
}

void PhysicsWorld::ComponentDestroyed(Component& c) {
    if (auto* col = dynamic_cast<Collider*>(&c)) Unregister(*col);
}

namespace {

void FillContact(Contact& out, Collider* self, Collider* other, const btPersistentManifold& man, bool selfIsBody0) {
    out.thisCollider = self;
    out.collider = other;
    const auto* b0 = static_cast<const btRigidBody*>(man.getBody0());
    const auto* b1 = static_cast<const btRigidBody*>(man.getBody1());
    const glm::vec3 v0 = Gl(b0->getLinearVelocity()), v1 = Gl(b1->getLinearVelocity());
    out.relativeVelocity = selfIsBody0 ? v1 - v0 : v0 - v1;
    for (int i = 0; i < man.getNumContacts(); ++i) {
        const btManifoldPoint& pt = man.getContactPoint(i);
        if (pt.getDistance() > 0) continue;
        ContactPoint cp;
        // The normal on body 1 points from body 1 towards body 0.
        cp.normal = selfIsBody0 ? Gl(pt.m_normalWorldOnB) : -Gl(pt.m_normalWorldOnB);
        cp.point = Gl(selfIsBody0 ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
        cp.separation = pt.getDistance();
        out.contacts.push_back(cp);
    }
}

} // namespace

void PhysicsWorld::PhysicsStep(float dt) {
    Impl& m = *m_Impl;
    if (!(dt > 0)) return;
    for (auto& pb : m.bodies) m.Sync(*pb, true);
    if (m.dynamicBodies > 0) {
        if (!m.simulatedLast) {
            // Kinematic bodies moved while only collisions were detected: start their motion
            // from where they are, not from where they were when the dynamics last ran.
            for (auto& pb : m.bodies)
                if (!pb->dynamic && pb->moving) pb->body->setInterpolationWorldTransform(pb->body->getWorldTransform());
        }
        m.world.stepSimulation(dt, 0, dt);
        m.simulatedLast = true;
        for (auto& pb : m.bodies)
            if (pb->dynamic) m.WriteBack(*pb);
    } else {
        // Nothing is simulated: the overlaps are all there is to find.
        m.world.performDiscreteCollisionDetection();
        m.simulatedLast = false;
    }

    // Overlaps of this step, from the contact manifolds, sorted by pair so that the
    // notifications come in the same order from run to run.
    std::vector<std::pair<uint64_t, Pair>> now;
    now.reserve(m.pairs.size() + 16);
    const int n = m.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* man = m.dispatcher.getManifoldByIndexInternal(i);
        bool touching = false;
        for (int k = 0; k < man->getNumContacts() && !touching; ++k)
            touching = man->getContactPoint(k).getDistance() <= 0;
        if (!touching) continue;
        auto* a = static_cast<PhysicsBody*>(man->getBody0()->getUserPointer());
        auto* b = static_cast<PhysicsBody*>(man->getBody1()->getUserPointer());
        if (!a || !b || !PairAllowed(a, b)) continue;
        if (a->serial > b->serial) std::swap(a, b);
        now.emplace_back(PairKey(a->serial, b->serial), Pair{a, b, a->trigger || b->trigger, i, false});
    }
    std::sort(now.begin(), now.end(), [](auto& x, auto& y) { return x.first < y.first; });
    // Compound shapes can give one pair two manifolds; keep the first.
    now.erase(std::unique(now.begin(), now.end(), [](auto& x, auto& y) { return x.first == y.first; }), now.end());

    std::vector<Event> events;
    events.reserve(now.size() + 8);
    m.contacts.clear();
    auto makeEvent = [&](EventKind kind, const Pair& p) {
        Event e{kind, p.trigger, p.a, p.b, p.a->handle, p.b->handle, -1, PairKey(p.a->serial, p.b->serial)};
        if (!p.trigger) {
            e.contact = static_cast<int>(m.contacts.size());
            auto& [ca, cb] = m.contacts.emplace_back();
            if (p.manifold >= 0) {
                const btPersistentManifold& man = *m.dispatcher.getManifoldByIndexInternal(p.manifold);
                const bool aIs0 = man.getBody0()->getUserPointer() == p.a;
                FillContact(ca, p.a->collider, p.b->collider, man, aIs0);
                FillContact(cb, p.b->collider, p.a->collider, man, !aIs0);
            } else {
                ca.thisCollider = p.a->collider;
                ca.collider = p.b->collider;
                cb.thisCollider = p.b->collider;
                cb.collider = p.a->collider;
            }
        }
        events.push_back(e);
    };
    // Merge the two sorted lists: new only = entered, both = inside, old only = left.
    size_t i = 0, j = 0;
    while (i < now.size() || j < m.pairs.size()) {
        if (j == m.pairs.size() || (i < now.size() && now[i].first < m.pairs[j].first)) {
            makeEvent(EventKind::Entered, now[i++].second);
        } else if (i == now.size() || m.pairs[j].first < now[i].first) {
            Pair gone = m.pairs[j++].second;
            gone.manifold = -1;
            makeEvent(EventKind::Left, gone);
        } else {
            now[i].second.announced = true;
            makeEvent(EventKind::Inside, now[i].second);
            ++i;
            ++j;
        }
    }
    m.pairs.swap(now);

    // Deliver. Handlers may disable, destroy or move anything; a collider that left the world
    // meanwhile hears nothing more of this step, except the left notifications of pairs that
    // ended in the step itself.
    m.delivering = true;
    // A collider in the world, or for a left notification any collider that still exists.
    auto resolve = [](const Event& e, int side) -> Collider* {
        PhysicsBody* body = side == 0 ? e.pa : e.pb;
        if (body->alive) return body->collider;
        if (e.kind != EventKind::Left) return nullptr;
        return static_cast<Collider*>(ObjectTable::Lookup(side == 0 ? e.ha : e.hb));
    };
    static const Contact none;
    for (const Event& e : events) {
        if (e.kind == EventKind::Entered) {
            // From here on, a collider that leaves the world sends this pair's left notification.
            auto at = std::lower_bound(m.pairs.begin(), m.pairs.end(), e.key,
                                       [](const std::pair<uint64_t, Pair>& kv, uint64_t k) { return kv.first < k; });
            if (at == m.pairs.end() || at->first != e.key) continue;  // ended before it was announced
            at->second.announced = true;
        }
        for (int side = 0; side < 2; ++side) {
            Collider* self = resolve(e, side);
            Collider* other = resolve(e, 1 - side);
            if (!self || !other || !self->gameObject()) break;
            GameObject* go = self->gameObject();
            const Contact& contact =
                e.contact < 0 ? none : (side == 0 ? m.contacts[e.contact].first : m.contacts[e.contact].second);
            bool called = false;
            for (size_t k = 0; k < go->components().size(); ++k) {
                Component* comp = go->components()[k].get();
                if (!comp->isActiveAndEnabled()) continue;
                // Only a handler can have made either of them go away (its left went out then).
                if (called && (resolve(e, side) != self || resolve(e, 1 - side) != other)) break;
                called = true;
                switch (e.kind) {
                case EventKind::Entered:
                    if (e.trigger) comp->OnTriggerEntered(*other);
                    else comp->OnContactBegan(contact);
                    break;
                case EventKind::Inside:
                    if (e.trigger) comp->OnTriggerInside(*other);
                    else comp->OnContactInside(contact);
                    break;
                case EventKind::Left:
                    if (e.trigger) comp->OnTriggerLeft(*other);
                    else comp->OnContactEnded(contact);
                    break;
                }
            }
        }
    }
    m.delivering = false;
    m.departed.clear();
}

// --- Collider --------------------------------------------------------------------------------

Collider::~Collider() {
    if (m_Body)
        if (auto* w = PhysicsWorld::Find()) w->Unregister(*this);
}

void Collider::OnEnable() {
    if (auto* w = PhysicsWorld::Get()) w->Register(*this);
}
void Collider::OnDisable() {
    if (m_Body)
        if (auto* w = PhysicsWorld::Find()) w->Unregister(*this);
}
void Collider::OnDestroy() { OnDisable(); }

void Collider::isTrigger(bool value) {
    if (m_IsTrigger == value) return;
    m_IsTrigger = value;
    ShapeChanged();
}
void Collider::center(const glm::vec3& c) {
    m_Center = c;
    ShapeChanged();
}
void Collider::ShapeChanged() {
    if (m_Body)
        if (auto* w = PhysicsWorld::Find()) w->RebuildShape(*this);
}
Rigidbody* Collider::attachedRigidbody() const { return GetComponent<Rigidbody>(); }
glm::vec3 Collider::worldCenter() const { return transform()->TransformPoint(m_Center); }

GameObject* Contact::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Contact::transform() const { return collider ? collider->transform() : nullptr; }
Rigidbody* Contact::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// --- Rigidbody -------------------------------------------------------------------------------

PhysicsBody* Rigidbody::Body() const {
    if (!gameObject()) return nullptr;
    for (auto& c : gameObject()->components())
        if (auto* col = dynamic_cast<Collider*>(c.get()))
            if (col->m_Body && col->m_Body->rb == this) return col->m_Body;
    return nullptr;
}

void Rigidbody::Refresh() {
    if (auto* w = PhysicsWorld::Find()) w->RigidbodyChanged(*this);
}
void Rigidbody::OnEnable() { Refresh(); }
void Rigidbody::OnDisable() { Refresh(); }

void Rigidbody::isKinematic(bool value) {
    if (m_IsKinematic == value) return;
    m_IsKinematic = value;
    Refresh();
}
void Rigidbody::useGravity(bool value) {
    m_UseGravity = value;
    Refresh();
}
void Rigidbody::mass(float value) {
    m_Mass = value;
    Refresh();
}
void Rigidbody::constraints(int value) {
    m_Constraints = value;
    Refresh();
}

glm::vec3 Rigidbody::velocity() const {
    PhysicsBody* pb = Body();
    return pb ? Gl(pb->body->getLinearVelocity()) : m_PendingVelocity;
}
void Rigidbody::velocity(const glm::vec3& v) {
    if (!Finite(v)) return;
    PhysicsBody* pb = Body();
    if (pb && pb->dynamic) {
        pb->body->setLinearVelocity(Bt(v));
        pb->body->activate(true);
    }
    m_PendingVelocity = v;
}
glm::vec3 Rigidbody::angularVelocity() const {
    PhysicsBody* pb = Body();
    return pb ? Gl(pb->body->getAngularVelocity()) : m_PendingAngular;
}
void Rigidbody::angularVelocity(const glm::vec3& w) {
    if (!Finite(w)) return;
    PhysicsBody* pb = Body();
    if (pb && pb->dynamic) {
        pb->body->setAngularVelocity(Bt(w));
        pb->body->activate(true);
    }
    m_PendingAngular = w;
}

glm::vec3 Rigidbody::position() const { return transform()->position(); }
glm::quat Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::MovePosition(const glm::vec3& p) {
    if (!Finite(p)) return;
    transform()->position(p);
    if (PhysicsBody* pb = Body()) {
        if (auto* w = PhysicsWorld::Find()) {
            w->impl().Place(*pb, transform()->position(), transform()->rotation());
            if (pb->dynamic) pb->body->activate(true);
        }
    }
}
void Rigidbody::MoveRotation(const glm::quat& q) {
    transform()->rotation(q);
    if (PhysicsBody* pb = Body()) {
        if (auto* w = PhysicsWorld::Find()) {
            w->impl().Place(*pb, transform()->position(), transform()->rotation());
            if (pb->dynamic) pb->body->activate(true);
        }
    }
}

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
    if (!Finite(f)) return;
    PhysicsBody* pb = Body();
    if (!pb || !pb->dynamic) {
        if (!pb && !m_IsKinematic) {
            const float m = m_Mass > 0 ? m_Mass : 1.0f;
            if (mode == ForceMode::Impulse) m_PendingVelocity += f / m;
            else if (mode == ForceMode::VelocityChange) m_PendingVelocity += f;
        }
        return;
    }
    btRigidBody& b = *pb->body;
    const float mass = b.getInvMass() > 0 ? 1.0f / b.getInvMass() : 1.0f;
    switch (mode) {
    case ForceMode::Force: b.applyCentralForce(Bt(f)); break;
    case ForceMode::Acceleration: b.applyCentralForce(Bt(f * mass)); break;
    case ForceMode::Impulse: b.applyCentralImpulse(Bt(f)); break;
    case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + Bt(f * glm::vec3(Gl(b.getLinearFactor())))); break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
    if (!Finite(t)) return;
    PhysicsBody* pb = Body();
    if (!pb || !pb->dynamic) return;
    btRigidBody& b = *pb->body;
    switch (mode) {
    case ForceMode::Force: b.applyTorque(Bt(t)); break;
    case ForceMode::Acceleration: b.applyTorque(b.getInvInertiaTensorWorld().inverse() * Bt(t)); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(Bt(t)); break;
    case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + Bt(t) * b.getAngularFactor()); break;
    }
    b.activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint, ForceMode mode) {
    if (!Finite(f) || !Finite(worldPoint)) return;
    PhysicsBody* pb = Body();
    if (!pb || !pb->dynamic) return;
    btRigidBody& b = *pb->body;
    const btVector3 rel = Bt(worldPoint) - b.getCenterOfMassPosition();
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) b.applyImpulse(Bt(f), rel);
    else b.applyForce(Bt(f), rel);
    b.activate(true);
}

void Rigidbody::Sleep() {
    if (PhysicsBody* pb = Body(); pb && pb->dynamic) pb->body->forceActivationState(ISLAND_SLEEPING);
}
void Rigidbody::WakeUp() {
    if (PhysicsBody* pb = Body(); pb && pb->dynamic) pb->body->activate(true);
}

// --- Physics ---------------------------------------------------------------------------------

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warning("Physics.IgnoreLayerCollision: layer out of range (" + std::to_string(a) + ", " +
                     std::to_string(b) + ")");
        return;
    }
    if (ignore) {
        g_LayerMatrix[a] &= ~(1u << b);
        g_LayerMatrix[b] &= ~(1u << a);
    } else {
        g_LayerMatrix[a] |= 1u << b;
        g_LayerMatrix[b] |= 1u << a;
    }
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !LayersTouch(a, b);
}
void Physics::ResetLayerCollisions() {
    for (auto& row : g_LayerMatrix) row = 0xFFFFFFFFu;
    IgnoredPairs().clear();
}
void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b) return;
    if (ignore) IgnoredPairs().insert(HandlePairKey(a, b));
    else IgnoredPairs().erase(HandlePairKey(a, b));
}

glm::vec3 Physics::gravity() { return g_Gravity; }
void Physics::gravity(const glm::vec3& g) {
    if (!Finite(g)) return;
    g_Gravity = g;
    if (auto* w = PhysicsWorld::Find()) {
        w->impl().world.setGravity(Bt(g));
        for (auto& pb : w->impl().bodies)
            if (pb->dynamic && pb->rb && pb->rb->m_UseGravity) pb->body->setGravity(Bt(g));
    }
}

void Physics::SyncTransforms() {
    if (auto* w = PhysicsWorld::Find()) w->SyncTransforms();
}

namespace {

// Largest cast length the world handles with float precision.
constexpr float kMaxCastLength = 1.0e5f;

struct CastSetup {
    PhysicsWorld* world = nullptr;
    glm::vec3 dir{0.0f};
    float length = 0;
};

bool PrepareCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, CastSetup& out) {
    if (!(maxDistance > 0) || !Finite(origin) || !Finite(direction)) return false;
    const float len = glm::length(direction);
    if (!(len > 1e-12f)) return false;
    out.world = PhysicsWorld::Find();
    if (!out.world) return false;
    out.world->SyncTransforms();
    out.dir = direction / len;
    out.length = std::min(maxDistance, kMaxCastLength);
    return true;
}

bool Accepts(const btCollisionObject* obj, uint32_t mask, QueryTriggerInteraction triggers) {
    auto* pb = static_cast<PhysicsBody*>(obj->getUserPointer());
    if (!pb) return false;
    if (!((mask >> (pb->owner->layer() & 31)) & 1u)) return false;
    if (triggers == QueryTriggerInteraction::Ignore && pb->collider->m_IsTrigger) return false;
    return true;
}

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
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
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
        return m_closestHitFraction;  // keep going
    }
};

struct RayFirst : btCollisionWorld::ClosestRayResultCallback {
    uint32_t mask;
    QueryTriggerInteraction triggers;
    RayFirst(uint32_t m, QueryTriggerInteraction t, btVector3 f, btVector3 e)
        : ClosestRayResultCallback(f, e), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
};

struct SweepAll : btCollisionWorld::ConvexResultCallback {
    uint32_t mask;
    QueryTriggerInteraction triggers;
    float length;
    bool firstOnly;
    std::vector<RaycastHit> hits;
    SweepAll(uint32_t m, QueryTriggerInteraction t, float len, bool first)
        : mask(m), triggers(t), length(len), firstOnly(first) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        auto* pb = static_cast<PhysicsBody*>(r.m_hitCollisionObject->getUserPointer());
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h;
        h.collider = pb->collider;
        h.distance = r.m_hitFraction * length;
        h.point = Gl(r.m_hitPointLocal);
        h.normal = Gl(n);
        bool replaced = false;
        for (auto& old : hits)
            if (old.collider.get() == pb->collider) {
                if (h.distance < old.distance) old = h;
                replaced = true;
            }
        if (!replaced) hits.push_back(h);
        if (firstOnly) m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
        return firstOnly ? r.m_hitFraction : m_closestHitFraction;
    }
};

void SortHits(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

std::vector<RaycastHit> Sweep(const btConvexShape& shape, const glm::vec3& origin, const glm::quat& rot,
                              const glm::vec3& direction, float maxDistance, uint32_t mask,
                              QueryTriggerInteraction triggers, bool firstOnly) {
    CastSetup s;
    if (!PrepareCast(origin, direction, maxDistance, s)) return {};
    const btTransform from(Bt(glm::normalize(rot)), Bt(origin));
    const btTransform to(Bt(glm::normalize(rot)), Bt(origin + s.dir * s.length));
    SweepAll cb(mask, triggers, s.length, firstOnly);
    s.world->impl().world.convexSweepTest(&shape, from, to, cb);
    SortHits(cb.hits);
    if (firstOnly && cb.hits.size() > 1) cb.hits.resize(1);
    return std::move(cb.hits);
}

bool QuatOk(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           glm::dot(q, q) > 1e-12f;
}

} // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    CastSetup s;
    if (!PrepareCast(origin, direction, maxDistance, s)) return false;
    const btVector3 from = Bt(origin), to = Bt(origin + s.dir * s.length);
    RayFirst cb(layerMask, triggers, from, to);
    s.world->impl().world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    auto* pb = static_cast<PhysicsBody*>(cb.m_collisionObject->getUserPointer());
    hit.collider = pb->collider;
    hit.point = Gl(cb.m_hitPointWorld);
    hit.normal = Gl(cb.m_hitNormalWorld);
    hit.distance = cb.m_closestHitFraction * s.length;
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction triggers) {
    CastSetup s;
    if (!PrepareCast(origin, direction, maxDistance, s)) return {};
    const btVector3 from = Bt(origin), to = Bt(origin + s.dir * s.length);
    RayAll cb(layerMask, triggers, s.length, from, to);
    s.world->impl().world.rayTest(from, to, cb);
    SortHits(cb.hits);
    return std::move(cb.hits);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (!(radius > 0) || !std::isfinite(radius)) return false;
    btSphereShape shape(radius);
    auto hits = Sweep(shape, origin, glm::quat(1, 0, 0, 0), direction, maxDistance, layerMask, triggers, true);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                               float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (!(radius > 0) || !std::isfinite(radius)) return {};
    btSphereShape shape(radius);
    return Sweep(shape, origin, glm::quat(1, 0, 0, 0), direction, maxDistance, layerMask, triggers, false);
}

bool Physics::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                      RaycastHit& hit, const glm::quat& orientation, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    if (!Finite(halfExtents) || !QuatOk(orientation)) return false;
    btBoxShape shape(Bt(glm::max(glm::abs(halfExtents), glm::vec3(1e-4f))));
    auto hits = Sweep(shape, center, orientation, direction, maxDistance, layerMask, triggers, true);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents,
                                            const glm::vec3& direction, const glm::quat& orientation,
                                            float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (!Finite(halfExtents) || !QuatOk(orientation)) return {};
    btBoxShape shape(Bt(glm::max(glm::abs(halfExtents), glm::vec3(1e-4f))));
    return Sweep(shape, center, orientation, direction, maxDistance, layerMask, triggers, false);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    PhysicsWorld* w = PhysicsWorld::Find();
    if (!w || !Finite(center) || !(radius > 0) || !std::isfinite(radius)) return out;
    w->SyncTransforms();
    btSphereShape shape(radius);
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
        btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (pt.getDistance() > 0) return 0;
            const btCollisionObject* o = w0->getCollisionObject()->getUserPointer() ? w0->getCollisionObject()
                                                                                     : w1->getCollisionObject();
            auto* pb = static_cast<PhysicsBody*>(o->getUserPointer());
            if (pb && std::find(out->begin(), out->end(), pb->collider) == out->end()) out->push_back(pb->collider);
            return 0;
        }
    } cb;
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.out = &out;
    w->impl().world.contactTest(&probe, cb);
    return out;
}

} // namespace eng
