#pragma once
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

namespace eng {

class GameObject;

// The waiting pool: an object that lists pooled objects, shared by poolers of the same name.
class ObjectPool : public Component {
public:
    std::vector<Ref<GameObject>> PooledGameObjects;
    bool takesFrameHooks() const override { return false; }
};

// Base of the poolers: life cycle and the waiting pool. Filling runs when the pooler is
// created. With MutualizeWaitingPools, poolers whose DetermineObjectPoolName agree share one
// waiting pool; with NestWaitingPool the pooled objects sit under it.
class ObjectPoolerBase : public Component {
public:
    bool MutualizeWaitingPools = false;
    bool NestWaitingPool = true;

    template <class V>
    void Fields(V& v) {
        v("MutualizeWaitingPools", MutualizeWaitingPools);
        v("NestWaitingPool", NestWaitingPool);
    }
    bool takesFrameHooks() const override { return false; }
    void OnCreate() override { FillObjectPool(); }

    virtual void FillObjectPool() {}
    virtual GameObject* GetPooledGameObject() { return nullptr; }
    // Destroys the copies this pooler made, and the waiting pool when this pooler made it and no
    // other pooler's copies are left in it. Copies of a sharing pooler are not this one's to end.
    void DestroyObjectPool();

    GameObject* waitingPool() const { return m_WaitingPool.get(); }
    ObjectPool* objectPool() const { return m_ObjectPool.get(); }

protected:
    virtual std::string DetermineObjectPoolName() const;
    // Finds the shared waiting pool or makes a new one.
    void CreateWaitingPool();

    // A copy made through the engine's pool, listed as made by this pooler.
    GameObject* MakeCopy(const GameObject* original);

    Ref<GameObject> m_WaitingPool;
    Ref<ObjectPool> m_ObjectPool;
    std::vector<Ref<GameObject>> m_Made;
    bool m_MadeWaitingPool = false;
};

// Keeps PoolSize inactive copies of one template and hands out an inactive one, making
// another when all are in use and PoolCanExpand is on.
class SimpleObjectPooler : public ObjectPoolerBase {
public:
    Ref<GameObject> GameObjectToPool;
    int PoolSize = 20;
    bool PoolCanExpand = true;

    template <class V>
    void Fields(V& v) {
        ObjectPoolerBase::Fields(v);
        v("GameObjectToPool", GameObjectToPool);
        v("PoolSize", PoolSize);
        v("PoolCanExpand", PoolCanExpand);
    }

    void FillObjectPool() override;
    GameObject* GetPooledGameObject() override;

protected:
    std::string DetermineObjectPoolName() const override;
    virtual GameObject* AddOneObjectToThePool();
};

} // namespace eng
