#pragma once
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "pooling/ObjectPool.h"

namespace Vantorix::Plugins::Pool {

// Hands out inactive copies of one template (the caller activates and places them; switching a
// copy off gives it back). Filled when created. With MutualizeWaitingPools, poolers whose
// waiting pools have the same name share one: a pooler that finds copies waiting there takes
// those first and only makes the rest. With NestWaitingPool the copies sit under the waiting
// pool. The copies come from the engine's pool, and a pooler destroys none but its own.
class ObjectPooler : public eng::Component {
public:
    bool MutualizeWaitingPools = false;
    bool NestWaitingPool = true;
    eng::Ref<eng::GameObject> ObjectToPool;
    eng::Ref<eng::Transform> m_PoolParent;
    int PoolSize = 20;
    bool PoolCanExpand = true;

    template <class V>
    void Fields(V& v) {
        v("MutualizeWaitingPools", MutualizeWaitingPools);
        v("NestWaitingPool", NestWaitingPool);
        v("ObjectToPool", ObjectToPool);
        v("m_PoolParent", m_PoolParent);
        v("PoolSize", PoolSize);
        v("PoolCanExpand", PoolCanExpand);
    }
    bool takesFrameHooks() const override { return false; }
    void OnCreate() override { FillObjectPool(); }

    ObjectPool* m_Pool() const { return m_ObjectPool.get(); }
    eng::GameObject* waitingPool() const { return m_WaitingPool.get(); }

    virtual void FillObjectPool();
    // An inactive copy, or absent when all are out and the pool may not grow.
    eng::GameObject* GetPooledObject();
    const std::vector<eng::Ref<eng::GameObject>>& pooledObjects() const { return _pooledObjects; }
    // Destroys the copies this pooler made, and the waiting pool when this pooler made it and no
    // other pooler's copies are left in it. Copies of a sharing pooler are not this one's to end.
    void DestroyObjectPool();

protected:
    virtual std::string DetermineObjectPoolName() const;
    virtual eng::GameObject* AddOneObjectToThePool();

private:
    // Finds the shared waiting pool or makes a new one.
    void CreateWaitingPool();

    eng::Ref<eng::GameObject> m_WaitingPool;
    eng::Ref<ObjectPool> m_ObjectPool;
    bool m_MadeWaitingPool = false;
    std::vector<eng::Ref<eng::GameObject>> _pooledObjects;
    std::vector<eng::Ref<eng::GameObject>> _made;
};

} // namespace Vantorix::Plugins::Pool
