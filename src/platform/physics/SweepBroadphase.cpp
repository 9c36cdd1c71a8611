#include "platform/physics/SweepBroadphase.h"

#include <algorithm>
#include <cmath>

#include <LinearMath/btAabbUtil2.h>

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/TriggerDispatcher.h"

namespace eng {

namespace {

// Still proxies longer than this along z are met by every mover instead of widening the
// window every mover looks through.
constexpr btScalar kLongExtent = 32;

bool Moves(int group) { return (group & PairFilter::kSignatureBits) != PairFilter::kSignature || (group & PairFilter::kMoves) != 0; }

bool Finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

bool LowerZ(const btBroadphaseProxy* a, const btBroadphaseProxy* b) { return a->m_aabbMin.z() < b->m_aabbMin.z(); }

} // namespace

bool SweepBroadphase::Overlap(const Box& a, const Box& b) {
    return a.min.x() <= b.max.x() && a.max.x() >= b.min.x() && a.min.y() <= b.max.y() && a.max.y() >= b.min.y() && a.min.z() <= b.max.z() &&
           a.max.z() >= b.min.z();
}

SweepBroadphase::~SweepBroadphase() {
    for (auto* list : {&m_Movers, &m_Still, &m_Long})
        for (Proxy* p : *list) delete p;
}

btBroadphaseProxy* SweepBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int /*shapeType*/, void* userPtr,
                                                int group, int mask, btDispatcher* /*dispatcher*/) {
    auto* p = new Proxy();
    p->m_clientObject = userPtr;
    p->m_collisionFilterGroup = group;
    p->m_collisionFilterMask = mask;
    p->m_uniqueId = ++m_NextId;
    // Bounds that are not finite would break the order: such a proxy waits at the origin.
    const bool ok = Finite(aabbMin) && Finite(aabbMax);
    p->m_aabbMin = ok ? aabbMin : btVector3(0, 0, 0);
    p->m_aabbMax = ok ? aabbMax : btVector3(0, 0, 0);
    p->placed = Read(p);
    p->list = Moves(group) ? kMovers : p->m_aabbMax.z() - p->m_aabbMin.z() > kLongExtent ? kLong : kStill;
    std::vector<Proxy*>& list = List(p->list);
    p->slot = static_cast<int>(list.size());
    list.push_back(p);
    if (p->list != kMovers) m_StillSorted = false;
    return p;
}

void SweepBroadphase::Remove(Proxy* p) {
    std::vector<Proxy*>& list = List(p->list);
    // The still ones are sorted again before the next use, so their order may go here.
    if (p->list != kMovers) m_StillSorted = false;
    list[p->slot] = list.back();
    list[p->slot]->slot = p->slot;
    list.pop_back();
}

void SweepBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* p = static_cast<Proxy*>(proxy);
    m_Cache.removeOverlappingPairsContainingProxy(p, dispatcher);
    Remove(p);
    delete p;
}

void SweepBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher* /*dispatcher*/) {
    auto* p = static_cast<Proxy*>(proxy);
    if (p->placed.shape != kOther) p->placed.place = static_cast<const btCollisionObject*>(p->m_clientObject)->getWorldTransform();
    if (!Finite(aabbMin) || !Finite(aabbMax)) return; // keeps the last usable bounds
    if (p->list == kMovers) {
        p->m_aabbMin = aabbMin;
        p->m_aabbMax = aabbMax;
        return;
    }
    // Placed anew: the copy of its place is refreshed when the still ones are sorted again.
    m_StillSorted = false;
    if (p->m_aabbMin == aabbMin && p->m_aabbMax == aabbMax) return;
    // A still proxy placed anew: back into the list its length calls for, sorted again later.
    Remove(p);
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    p->list = aabbMax.z() - aabbMin.z() > kLongExtent ? kLong : kStill;
    std::vector<Proxy*>& list = List(p->list);
    p->slot = static_cast<int>(list.size());
    list.push_back(p);
    if (p->list != kMovers) m_StillSorted = false;
}

void SweepBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void SweepBroadphase::SortStill() {
    if (m_StillSorted) return;
    std::stable_sort(m_Still.begin(), m_Still.end(), LowerZ);
    m_StillLength = 0;
    m_StillZ.clear();
    m_StillBoxes.clear();
    m_StillPlaced.clear();
    for (size_t i = 0; i < m_Still.size(); ++i) {
        Proxy* p = m_Still[i];
        p->slot = static_cast<int>(i);
        m_StillLength = std::max(m_StillLength, p->m_aabbMax.z() - p->m_aabbMin.z());
        m_StillZ.push_back(p->m_aabbMin.z());
        m_StillBoxes.push_back({p->m_aabbMin, p->m_aabbMax, p, static_cast<int>(i)});
        m_StillPlaced.push_back(Snap(p));
    }
    m_LongBoxes.clear();
    m_LongPlaced.clear();
    for (Proxy* p : m_Long) {
        m_LongBoxes.push_back({p->m_aabbMin, p->m_aabbMax, p, static_cast<int>(m_LongPlaced.size())});
        m_LongPlaced.push_back(Snap(p));
    }
    m_StillSorted = true;
}

// Calls f for the bounds of every still proxy that may overlap [minZ, maxZ] along z.
btScalar SweepBroadphase::LowestReaching(btScalar minZ) const {
    // A little slack, so that rounding in the lengths loses no proxy that just touches. It grows
    // with minZ, so that a search from a higher minZ starts no lower.
    return minZ - m_StillLength - (std::fabs(minZ) + m_StillLength) * btScalar(1e-5) - btScalar(1e-5);
}

template <class F>
void SweepBroadphase::EachStillIn(btScalar minZ, btScalar maxZ, F&& f) {
    SortStill();
    size_t i = std::lower_bound(m_StillZ.begin(), m_StillZ.end(), LowestReaching(minZ)) - m_StillZ.begin();
    for (; i < m_StillZ.size() && m_StillZ[i] <= maxZ; ++i) f(m_StillBoxes[i]);
    for (const Box& b : m_LongBoxes) f(b);
}

SweepBroadphase::Placed SweepBroadphase::Read(const Proxy* p) {
    Placed b;
    b.group = p->m_collisionFilterGroup;
    b.mask = p->m_collisionFilterMask;
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    // Only the world's own bodies, with no list of objects they ignore, are tested from copies.
    if (!o || (b.group & PairFilter::kSignatureBits) != PairFilter::kSignature || o->getNumObjectsWithoutCollision() != 0) return b;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        b.shape = kSphere;
        b.radius = static_cast<const btSphereShape*>(shape)->getRadius();
    } else if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto* box = static_cast<const btBoxShape*>(shape);
        b.shape = kBoxShape;
        b.core = box->getHalfExtentsWithoutMargin();
        b.margin = box->getMargin();
    }
    b.place = o->getWorldTransform();
    b.body = static_cast<PhysicsBody*>(o->getUserPointer());
    b.serial = static_cast<uint32_t>(o->getUserIndex());
    return b;
}

void SweepBroadphase::Retagged(btBroadphaseProxy* proxy) {
    if (static_cast<Proxy*>(proxy)->list != kMovers) m_StillSorted = false;
}

void SweepBroadphase::Offer(const Box& ba, const Placed& a, const Box& bb, const Placed& b) {
    if (m_Direct && PairFilter::Direct(a.group, b.group)) {
        // Sphere-sphere and sphere-box, from the copies: the same test on the same numbers as
        // the trigger dispatcher's.
        if (a.shape != kOther && b.shape != kOther && (a.shape == kSphere || b.shape == kSphere) && a.body && b.body) {
            const int tags = m_Filter->FromTags(a.group, a.mask, b.group, b.mask);
            if (tags == 0 || (tags < 0 && !m_Cache.needsBroadphaseCollision(ba.proxy, bb.proxy))) return;
            bool touch;
            if (a.shape == kSphere && b.shape == kSphere)
                touch = SpheresTouch(a.place.getOrigin(), a.radius, b.place.getOrigin(), b.radius);
            else if (a.shape == kSphere) touch = SphereTouchesBox(a.place.getOrigin(), a.radius, b.place, b.core, b.margin);
            else touch = SphereTouchesBox(b.place.getOrigin(), b.radius, a.place, a.core, a.margin);
            // Allowed by the filter just now, so the step takes it as it is.
            if (touch) {
                if (a.serial < b.serial) m_Direct->Touching({(uint64_t(a.serial) << 32) | b.serial, a.body, b.body});
                else m_Direct->Touching({(uint64_t(b.serial) << 32) | a.serial, b.body, a.body});
            }
            return;
        }
        if (!m_Cache.needsBroadphaseCollision(ba.proxy, bb.proxy)) return;
        if (m_Direct->TouchNow(*ba.proxy, *bb.proxy)) return;
    }
    m_Cache.addOverlappingPair(ba.proxy, bb.proxy);
}

void SweepBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // The movers keep most of their order from step to step: an insertion sort is nearly a pass.
    m_MoverBoxes.clear();
    m_MoverPlaced.clear();
    for (Proxy* p : m_Movers) {
        m_MoverBoxes.push_back({p->m_aabbMin, p->m_aabbMax, p, static_cast<int>(m_MoverPlaced.size())});
        m_MoverPlaced.push_back(Snap(p));
    }
    for (size_t i = 1; i < m_MoverBoxes.size(); ++i) {
        const Box b = m_MoverBoxes[i];
        size_t j = i;
        for (; j > 0 && b.min.z() < m_MoverBoxes[j - 1].min.z(); --j) m_MoverBoxes[j] = m_MoverBoxes[j - 1];
        m_MoverBoxes[j] = b;
    }
    for (size_t i = 0; i < m_MoverBoxes.size(); ++i) {
        m_Movers[i] = m_MoverBoxes[i].proxy;
        m_Movers[i]->slot = static_cast<int>(i);
    }

    // Every overlap is offered to the cache, which keeps the pairs it has and asks the filter
    // about the others: a pair refused once is asked about again while it lasts.
    // The movers come by lower z, so where the still ones that can reach a mover begin only moves
    // up: one pass over both lists instead of a search per mover.
    SortStill();
    const size_t n = m_MoverBoxes.size(), stills = m_StillZ.size();
    size_t first = 0;
    for (size_t i = 0; i < n; ++i) {
        const Box& m = m_MoverBoxes[i];
        const Placed& mp = m_MoverPlaced[m.placed];
        for (size_t j = i + 1; j < n && m_MoverBoxes[j].min.z() <= m.max.z(); ++j)
            if (Overlap(m, m_MoverBoxes[j])) Offer(m, mp, m_MoverBoxes[j], m_MoverPlaced[m_MoverBoxes[j].placed]);
        const btScalar from = LowestReaching(m.min.z());
        while (first < stills && m_StillZ[first] < from) ++first;
        for (size_t k = first; k < stills && m_StillZ[k] <= m.max.z(); ++k)
            if (Overlap(m, m_StillBoxes[k])) Offer(m, mp, m_StillBoxes[k], m_StillPlaced[k]);
        for (const Box& s : m_LongBoxes)
            if (Overlap(m, s)) Offer(m, mp, s, m_LongPlaced[s.placed]);
    }
    // Pairs whose bounds came apart leave it, and so do pairs now tested as they are found.
    struct Ended : btOverlapCallback {
        bool direct = false;
        bool processOverlap(btBroadphasePair& pair) override {
            const btBroadphaseProxy* a = pair.m_pProxy0;
            const btBroadphaseProxy* b = pair.m_pProxy1;
            return !Overlap({a->m_aabbMin, a->m_aabbMax, nullptr}, {b->m_aabbMin, b->m_aabbMax, nullptr}) ||
                   (direct && PairFilter::Direct(a->m_collisionFilterGroup, b->m_collisionFilterGroup) &&
                    ShapesCovered(*static_cast<const btCollisionObject*>(a->m_clientObject),
                                  *static_cast<const btCollisionObject*>(b->m_clientObject)));
        }
    } ended;
    ended.direct = m_Direct != nullptr;
    m_Cache.processAllOverlappingPairs(&ended, dispatcher);
}

void SweepBroadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
    auto visit = [&](const Box& b) {
        const btVector3 bounds[2] = {b.min - aabbMax, b.max - aabbMin};
        btScalar tmin;
        if (btRayAabb2(from, callback.m_rayDirectionInverse, callback.m_signs, bounds, tmin, 0, callback.m_lambda_max))
            callback.process(b.proxy);
    };
    for (Proxy* p : m_Movers) visit({p->m_aabbMin, p->m_aabbMax, p});
    EachStillIn(std::min(from.z(), to.z()) + aabbMin.z(), std::max(from.z(), to.z()) + aabbMax.z(), visit);
}

void SweepBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    const Box probe{aabbMin, aabbMax, nullptr};
    auto visit = [&](const Box& b) {
        if (Overlap(b, probe)) callback.process(b.proxy);
    };
    for (Proxy* p : m_Movers) visit({p->m_aabbMin, p->m_aabbMax, p});
    EachStillIn(aabbMin.z(), aabbMax.z(), visit);
}

void SweepBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin.setValue(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    aabbMax.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
}

} // namespace eng
