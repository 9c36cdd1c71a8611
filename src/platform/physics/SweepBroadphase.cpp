#include "platform/physics/SweepBroadphase.h"

#include <algorithm>
#include <cmath>

#include <LinearMath/btAabbUtil2.h>

#include "platform/physics/PhysicsWorldImpl.h"

namespace eng {

namespace {

// Still proxies longer than this along z are met by every mover instead of widening the
// window every mover looks through.
constexpr btScalar kLongExtent = 32;

bool Moves(int group) {
    return (group & PairFilter::kSignatureBits) != PairFilter::kSignature || (group & PairFilter::kMoves) != 0;
}

bool Finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

bool Overlap(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    return a->m_aabbMin.x() <= b->m_aabbMax.x() && a->m_aabbMax.x() >= b->m_aabbMin.x() &&
           a->m_aabbMin.y() <= b->m_aabbMax.y() && a->m_aabbMax.y() >= b->m_aabbMin.y() &&
           a->m_aabbMin.z() <= b->m_aabbMax.z() && a->m_aabbMax.z() >= b->m_aabbMin.z();
}

bool LowerZ(const btBroadphaseProxy* a, const btBroadphaseProxy* b) { return a->m_aabbMin.z() < b->m_aabbMin.z(); }

} // namespace

SweepBroadphase::~SweepBroadphase() {
    for (auto* list : {&m_Movers, &m_Still, &m_Long})
        for (Proxy* p : *list) delete p;
}

btBroadphaseProxy* SweepBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int /*shapeType*/,
                                                void* userPtr, int group, int mask, btDispatcher* /*dispatcher*/) {
    auto* p = new Proxy();
    p->m_clientObject = userPtr;
    p->m_collisionFilterGroup = group;
    p->m_collisionFilterMask = mask;
    p->m_uniqueId = ++m_NextId;
    // Bounds that are not finite would break the order: such a proxy waits at the origin.
    const bool ok = Finite(aabbMin) && Finite(aabbMax);
    p->m_aabbMin = ok ? aabbMin : btVector3(0, 0, 0);
    p->m_aabbMax = ok ? aabbMax : btVector3(0, 0, 0);
    p->list = Moves(group) ? kMovers : p->m_aabbMax.z() - p->m_aabbMin.z() > kLongExtent ? kLong : kStill;
    std::vector<Proxy*>& list = List(p->list);
    p->slot = static_cast<int>(list.size());
    list.push_back(p);
    if (p->list == kStill) m_StillSorted = false;
    return p;
}

void SweepBroadphase::Remove(Proxy* p) {
    std::vector<Proxy*>& list = List(p->list);
    if (p->list == kStill) {
        list.erase(list.begin() + p->slot);
        for (size_t i = p->slot; i < list.size(); ++i) list[i]->slot = static_cast<int>(i);
    } else {
        list[p->slot] = list.back();
        list[p->slot]->slot = p->slot;
        list.pop_back();
    }
}

void SweepBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* p = static_cast<Proxy*>(proxy);
    m_Cache.removeOverlappingPairsContainingProxy(p, dispatcher);
    std::erase_if(m_Pairs, [p](const Pair& q) { return q.a == p || q.b == p; });
    Remove(p);
    delete p;
}

void SweepBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* /*dispatcher*/) {
    if (!Finite(aabbMin) || !Finite(aabbMax)) return;  // keeps the last usable bounds
    auto* p = static_cast<Proxy*>(proxy);
    if (p->list == kMovers) {
        p->m_aabbMin = aabbMin;
        p->m_aabbMax = aabbMax;
        return;
    }
    if (p->m_aabbMin == aabbMin && p->m_aabbMax == aabbMax) return;
    // A still proxy placed anew: back into the list its length calls for, sorted again later.
    Remove(p);
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    p->list = aabbMax.z() - aabbMin.z() > kLongExtent ? kLong : kStill;
    std::vector<Proxy*>& list = List(p->list);
    p->slot = static_cast<int>(list.size());
    list.push_back(p);
    if (p->list == kStill) m_StillSorted = false;
}

void SweepBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void SweepBroadphase::SortStill() {
    if (m_StillSorted) return;
    std::stable_sort(m_Still.begin(), m_Still.end(), LowerZ);
    m_StillLength = 0;
    for (size_t i = 0; i < m_Still.size(); ++i) {
        m_Still[i]->slot = static_cast<int>(i);
        m_StillLength = std::max(m_StillLength, m_Still[i]->m_aabbMax.z() - m_Still[i]->m_aabbMin.z());
    }
    m_StillSorted = true;
}

// Calls f for every still proxy that may overlap [minZ, maxZ] along z.
template <class F> void SweepBroadphase::EachStillIn(btScalar minZ, btScalar maxZ, F&& f) {
    SortStill();
    // A little slack, so that rounding in the lengths loses no proxy that just touches.
    const btScalar from = minZ - m_StillLength - (std::fabs(minZ) + m_StillLength) * btScalar(1e-5) - btScalar(1e-5);
    auto it = std::lower_bound(m_Still.begin(), m_Still.end(), from,
                               [](const Proxy* p, btScalar z) { return p->m_aabbMin.z() < z; });
    for (; it != m_Still.end() && (*it)->m_aabbMin.z() <= maxZ; ++it) f(*it);
    for (Proxy* p : m_Long) f(p);
}

void SweepBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // The movers keep most of their order from step to step: an insertion sort is nearly a pass.
    for (size_t i = 1; i < m_Movers.size(); ++i) {
        Proxy* p = m_Movers[i];
        size_t j = i;
        for (; j > 0 && LowerZ(p, m_Movers[j - 1]); --j) m_Movers[j] = m_Movers[j - 1];
        m_Movers[j] = p;
    }
    for (size_t i = 0; i < m_Movers.size(); ++i) m_Movers[i]->slot = static_cast<int>(i);

    m_Found.clear();
    auto found = [this](Proxy* a, Proxy* b) {
        if (a->m_uniqueId > b->m_uniqueId) std::swap(a, b);
        m_Found.push_back({(static_cast<uint64_t>(static_cast<uint32_t>(a->m_uniqueId)) << 32) |
                               static_cast<uint32_t>(b->m_uniqueId),
                           a, b, false});
    };
    for (size_t i = 0; i < m_Movers.size(); ++i) {
        Proxy* m = m_Movers[i];
        for (size_t j = i + 1; j < m_Movers.size() && m_Movers[j]->m_aabbMin.z() <= m->m_aabbMax.z(); ++j)
            if (Overlap(m, m_Movers[j])) found(m, m_Movers[j]);
        EachStillIn(m->m_aabbMin.z(), m->m_aabbMax.z(), [&](Proxy* s) {
            if (Overlap(m, s)) found(m, s);
        });
    }
    std::sort(m_Found.begin(), m_Found.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });

    // New pairs go to the cache, ended ones leave it; one the filter refused is offered again.
    size_t i = 0, j = 0;
    while (i < m_Found.size() || j < m_Pairs.size()) {
        if (j == m_Pairs.size() || (i < m_Found.size() && m_Found[i].key < m_Pairs[j].key)) {
            m_Found[i].cached = m_Cache.addOverlappingPair(m_Found[i].a, m_Found[i].b) != nullptr;
            ++i;
        } else if (i == m_Found.size() || m_Pairs[j].key < m_Found[i].key) {
            if (m_Pairs[j].cached) m_Cache.removeOverlappingPair(m_Pairs[j].a, m_Pairs[j].b, dispatcher);
            ++j;
        } else {
            m_Found[i].cached =
                m_Pairs[j].cached || m_Cache.addOverlappingPair(m_Found[i].a, m_Found[i].b) != nullptr;
            ++i;
            ++j;
        }
    }
    m_Pairs.swap(m_Found);
}

void SweepBroadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
    auto visit = [&](Proxy* p) {
        const btVector3 bounds[2] = {p->m_aabbMin - aabbMax, p->m_aabbMax - aabbMin};
        btScalar tmin;
        if (btRayAabb2(from, callback.m_rayDirectionInverse, callback.m_signs, bounds, tmin, 0, callback.m_lambda_max))
            callback.process(p);
    };
    for (Proxy* p : m_Movers) visit(p);
    EachStillIn(std::min(from.z(), to.z()) + aabbMin.z(), std::max(from.z(), to.z()) + aabbMax.z(), visit);
}

void SweepBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    btBroadphaseProxy probe;
    probe.m_aabbMin = aabbMin;
    probe.m_aabbMax = aabbMax;
    auto visit = [&](Proxy* p) {
        if (Overlap(p, &probe)) callback.process(p);
    };
    for (Proxy* p : m_Movers) visit(p);
    EachStillIn(aabbMin.z(), aabbMax.z(), visit);
}

void SweepBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin.setValue(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    aabbMax.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
}

} // namespace eng
