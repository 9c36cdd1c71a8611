#pragma once
// Internal to physics/: the broadphase of a physics world.
#include <vector>

#include <btBulletCollisionCommon.h>

namespace eng {

// Pairs of bounds that overlap, found by one sweep along z per step: proxies that never move
// stay sorted by their lower z, the moving ones are sorted again (nearly in order from the
// step before) and each looks only at the still ones that can reach it. Two still proxies are
// never paired. Each step offers every overlap to the pair cache, which keeps the pairs it has,
// and then drops the pairs whose bounds came apart.
// Whether a proxy moves is read from its filter group (see PairFilter); one without the
// signature counts as moving. Pairs of a trigger and a body, neither simulated, never enter the
// cache: the trigger dispatcher tests their shapes as they are found, from copies of the placed
// shapes kept beside the bounds.
class TriggerDispatcher;
struct PairFilter;
struct PhysicsBody;

class SweepBroadphase : public btBroadphaseInterface {
public:
    SweepBroadphase() = default;
    void direct(TriggerDispatcher* d, const PairFilter* filter) {
        m_Direct = d;
        m_Filter = filter;
    }
    // The proxy's filter tags were written anew.
    void Retagged(btBroadphaseProxy* proxy);
    ~SweepBroadphase() override;
    SweepBroadphase(const SweepBroadphase&) = delete;
    SweepBroadphase& operator=(const SweepBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr, int group, int mask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &m_Cache; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &m_Cache; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

private:
    struct Proxy;
    // Bounds kept beside the proxies, so that the sweep reads arrays instead of chasing pointers.
    struct Box {
        btVector3 min, max;
        Proxy* proxy;
        int placed = -1; // its copy in the list's Placed array
    };
    // The tags and, for spheres and boxes, the shape as placed, for the pairs tested here.
    enum Shape { kOther, kSphere, kBoxShape };
    struct Placed {
        int group = 0, mask = 0;
        int shape = kOther;
        btScalar radius = 0, margin = 0;
        btVector3 core{0, 0, 0}; // half extents without the margin
        btTransform place = btTransform::getIdentity();
        PhysicsBody* body = nullptr;
        uint32_t serial = 0; // the body's, kept in its object's user index
    };
    struct Proxy : btBroadphaseProxy {
        int list = 0; // which of the lists holds it
        int slot = 0; // where in it
        // Read from its object when made and whenever its bounds are set, which every placement
        // of a body does, so that a step reads it here rather than from the object.
        Placed placed;
    };
    static Placed Read(const Proxy* p);
    static const Placed& Snap(Proxy* p) {
        p->placed.group = p->m_collisionFilterGroup;
        p->placed.mask = p->m_collisionFilterMask;
        return p->placed;
    }
    enum { kMovers, kStill, kLong };

    std::vector<Proxy*>& List(int list) { return list == kMovers ? m_Movers : list == kStill ? m_Still : m_Long; }
    void Remove(Proxy* p);
    void SortStill();
    btScalar LowestReaching(btScalar minZ) const; // no still proxy below this lower z reaches minZ
    template <class F>
    void EachStillIn(btScalar minZ, btScalar maxZ, F&& f);
    static bool Overlap(const Box& a, const Box& b);
    void Offer(const Box& a, const Placed& pa, const Box& b, const Placed& pb);

    btHashedOverlappingPairCache m_Cache;
    std::vector<Proxy*> m_Movers;
    std::vector<Proxy*> m_Still; // by lower z once sorted
    std::vector<Proxy*> m_Long; // still ones longer than a limit along z, met by every mover
    std::vector<btScalar> m_StillZ; // lower z of m_Still once sorted, for the search
    std::vector<Box> m_StillBoxes, m_MoverBoxes, m_LongBoxes;
    std::vector<Placed> m_StillPlaced, m_MoverPlaced, m_LongPlaced;
    bool m_StillSorted = true; // m_Still in order, and the boxes of m_Still and m_Long up to date
    btScalar m_StillLength = 0; // the longest z extent in m_Still
    int m_NextId = 0;
    TriggerDispatcher* m_Direct = nullptr;
    const PairFilter* m_Filter = nullptr;
};

} // namespace eng
