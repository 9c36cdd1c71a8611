// The world's step: sync, simulate or detect, then compare this step's overlaps with the last
// step's and deliver entered, inside and left notifications.
#include <algorithm>
#include <bit>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/GameObject.h"

namespace eng {

namespace {

using EventKind = PairEvent::Kind;
using Event = PairEvent;
using PairList = std::vector<std::pair<uint64_t, BodyPair>>;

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

// Syncs the bodies whose transforms were set, then runs the dynamics, or only the collision
// detection when nothing is simulated: bodies that did not move cost nothing then.
void Advance(PhysicsWorldImpl& m, float dt) {
    // With the dynamics to run, the step refreshes the bounds of what it simulates; without,
    // a moved body's bounds are refreshed as it is placed and no other bounds change.
    m.SyncMoved(m.dynamicBodies > 0);
    m.dispatcher.Clear();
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
        // What the dynamics moved last has bounds of before its last move.
        if (m.simulatedLast) m.world.updateAabbs();
        m.broadphase.calculateOverlappingPairs(&m.dispatcher);
        m.dispatcher.dispatchAllCollisionPairs(m.broadphase.getOverlappingPairCache(), m.world.getDispatchInfo(), &m.dispatcher);
        m.simulatedLast = false;
    }
}

// Sorts by key, keeping the order of equal keys. Both halves of a key are serials below
// `serials`, so only their low bits take passes.
void RadixSort(std::vector<std::pair<uint64_t, uint32_t>>& v, std::vector<std::pair<uint64_t, uint32_t>>& spare, uint32_t serials) {
    if (v.size() < 64) {
        std::stable_sort(v.begin(), v.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        return;
    }
    const int bits = std::bit_width(serials);
    constexpr int kDigit = 11;
    constexpr uint32_t kMask = (1u << kDigit) - 1;
    spare.resize(v.size());
    size_t count[kMask + 2];
    for (const int half : {0, 32})
        for (int shift = 0; shift < bits; shift += kDigit) {
            const int at = half + shift;
            std::fill(std::begin(count), std::end(count), 0);
            for (const auto& e : v) ++count[((e.first >> at) & kMask) + 1];
            for (uint32_t d = 1; d <= kMask + 1; ++d) count[d] += count[d - 1];
            for (const auto& e : v) spare[count[(e.first >> at) & kMask]++] = e;
            v.swap(spare);
        }
}

// Overlaps of this step, from the contact manifolds, sorted by pair so that the notifications
// come in the same order from run to run.
void CollectPairs(PhysicsWorldImpl& m, PairList& now) {
    now.clear();
    const int n = m.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* man = m.dispatcher.getManifoldByIndexInternal(i);
        bool touching = false;
        for (int k = 0; k < man->getNumContacts() && !touching; ++k) touching = man->getContactPoint(k).getDistance() <= 0;
        if (!touching) continue;
        auto* a = static_cast<PhysicsBody*>(man->getBody0()->getUserPointer());
        auto* b = static_cast<PhysicsBody*>(man->getBody1()->getUserPointer());
        if (!a || !b || !m.PairAllowed(a, b)) continue;
        if (a->serial > b->serial) std::swap(a, b);
        now.emplace_back(PairKey(a->serial, b->serial), BodyPair{a, b, a->trigger || b->trigger, i, false, false});
    }
    for (const TriggerDispatcher::Allowed& t : m.dispatcher.allowed()) now.emplace_back(t.key, BodyPair{t.a, t.b, true, -1, false, false});
    for (auto [a, b] : m.dispatcher.touching()) {
        if (!m.PairAllowed(a, b)) continue;
        if (a->serial > b->serial) std::swap(a, b);
        now.emplace_back(PairKey(a->serial, b->serial), BodyPair{a, b, true, -1, false, false});
    }
    // Sorting keys and places moves far less than sorting the pairs themselves.
    auto& order = m.pairOrder;
    order.clear();
    for (size_t i = 0; i < now.size(); ++i) order.emplace_back(now[i].first, static_cast<uint32_t>(i));
    RadixSort(order, m.pairOrderSpare, m.nextSerial);
    auto& sorted = m.pairsInOrder;
    sorted.clear();
    for (size_t i = 0; i < order.size(); ++i) {
        // Compound shapes can give one pair two manifolds; keep the first.
        if (i > 0 && order[i].first == order[i - 1].first) continue;
        sorted.push_back(now[order[i].second]);
    }
    now.swap(sorted);
}

// Compares the two sorted lists: new only = entered, both = inside, old only = left. A pair whose
// trigger flag changed in between ends as what it was and begins as what it is.
void DiffPairs(PhysicsWorldImpl& m, PairList& now, std::vector<Event>& events) {
    events.clear();
    m.contacts.clear();
    auto add = [&](EventKind kind, const BodyPair& p, int slot = -1) {
        Event e{kind, p.trigger, p.a, p.b, -1, {p.heardA, p.heardB}, slot};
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
    size_t i = 0, j = 0;
    while (i < now.size() || j < m.pairs.size()) {
        if (j < m.pairs.size() && m.pairs[j].second.gone) { // its left went out when a side left
            ++j;
            continue;
        }
        if (j == m.pairs.size() || (i < now.size() && now[i].first < m.pairs[j].first)) {
            add(EventKind::Entered, now[i].second, static_cast<int>(i));
            ++i;
        } else if (i == now.size() || m.pairs[j].first < now[i].first) {
            BodyPair gone = m.pairs[j++].second;
            gone.manifold = -1;
            add(EventKind::Left, gone);
        } else if (now[i].second.trigger != m.pairs[j].second.trigger) {
            BodyPair gone = m.pairs[j++].second;
            gone.manifold = -1;
            add(EventKind::Left, gone);
            add(EventKind::Entered, now[i].second, static_cast<int>(i));
            ++i;
        } else {
            now[i].second.heardA = m.pairs[j].second.heardA;
            now[i].second.heardB = m.pairs[j].second.heardB;
            add(EventKind::Inside, now[i].second);
            ++i;
            ++j;
        }
    }
}

} // namespace

// A collider muted by a handler (switched off or destroyed) hears nothing more of the delivery,
// and neither does its partner of it; the left notifications of pairs that ended in the step
// itself still go to whoever heard the entry. Each side hears a pair's left only if it heard its
// entry. The world is locked and frees are held, so every collider and object named here stays
// in memory until the delivery is over: after a handler only the two mute flags are read.
void PhysicsWorldImpl::Walk(const std::vector<PairEvent>& events, const std::vector<std::pair<Contact, Contact>>& contacts) {
    static const Contact none;
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        const bool left = e.kind == EventKind::Left;
        const uint8_t hook = e.trigger ? (e.kind == EventKind::Entered  ? Component::kTriggerEnteredHook
                                          : e.kind == EventKind::Inside ? Component::kTriggerInsideHook
                                                                        : Component::kTriggerLeftHook)
                                       : (e.kind == EventKind::Entered  ? Component::kContactBeganHook
                                          : e.kind == EventKind::Inside ? Component::kContactInsideHook
                                                                        : Component::kContactEndedHook);
        const auto muted = [&] { return !left && !(e.pa->alive && e.pb->alive); };
        for (int side = 0; side < 2; ++side) {
            if (muted()) break;
            if (left && !e.heard[side]) continue;
            PhysicsBody* self = side == 0 ? e.pa : e.pb;
            GameObject* go = self->owner;
            // From here on, this side hears the pair's left when one of them leaves the world.
            if (e.kind == EventKind::Entered) (side == 0 ? pairs[e.slot].second.heardA : pairs[e.slot].second.heardB) = true;
            // Nothing on it handles the message: told from the body's copy of the owner's hooks.
            if (self->hooksSeen != GameObject::OverlapHookChanges()) {
                self->ownerHooks = go->overlapHooks();
                self->hooksSeen = GameObject::OverlapHookChanges();
            }
            if ((self->ownerHooks & hook) == 0) continue;
            Collider& other = *(side == 0 ? e.pb : e.pa)->collider;
            const Contact& contact = e.contact < 0 ? none : (side == 0 ? contacts[e.contact].first : contacts[e.contact].second);
            for (size_t k = go->firstOverlapHandler(hook); k < go->components().size() && !muted(); ++k) {
                Component* comp = go->components()[k].get();
                // The transform hears nothing, nor does a component whose type has shown it does
                // not handle this message.
                if (comp == go->transform() || comp->quietFor(hook) || !comp->isActiveAndEnabled()) continue;
                switch (e.kind) {
                case EventKind::Entered:
                    if (e.trigger) comp->OnTriggerEntered(other);
                    else comp->OnContactBegan(contact);
                    break;
                case EventKind::Inside:
                    if (e.trigger) comp->OnTriggerInside(other);
                    else comp->OnContactInside(contact);
                    break;
                case EventKind::Left:
                    if (e.trigger) comp->OnTriggerLeft(other);
                    else comp->OnContactEnded(contact);
                    break;
                }
            }
        }
    }
}

void PhysicsWorld::PhysicsStep(float dt) {
    PhysicsWorldImpl& m = *m_Impl;
    // A step asked for by a handler would change the lists being delivered.
    if (!(dt > 0) || !std::isfinite(dt) || m.delivering()) return;
    Advance(m, dt);
    PairList now = std::move(m.sparePairs);
    CollectPairs(m, now);
    DiffPairs(m, now, m.events);
    m.pairs.swap(now);
    m.PairsReplaced();
    m.sparePairs = std::move(now);
    m.Lock();
    m.Walk(m.events, m.contacts);
    m.Unlock();
}

} // namespace eng
