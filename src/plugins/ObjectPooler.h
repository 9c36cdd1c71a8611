#pragma once
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/feedback/ObjectPooler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Vantorix::Plugins::Pool {

// Hands out inactive copies of one template (the caller activates and places them; switching a
// copy off gives it back). Poolers of the same object name may share one waiting pool: a pooler
// that finds copies waiting there takes those first and only makes the rest. The copies come
// from the engine's pool, and a pooler destroys none but its own.
class ObjectPooler : public eng::ObjectPoolerBase {
public:
    eng::Ref<eng::GameObject> ObjectToPool;
    eng::Ref<eng::Transform> m_PoolParent;
    int PoolSize = 20;
    bool PoolCanExpand = true;

    template <class V>
    void Fields(V& v) {
        eng::ObjectPoolerBase::Fields(v);
        v("ObjectToPool", ObjectToPool);
        v("m_PoolParent", m_PoolParent);
        v("PoolSize", PoolSize);
        v("PoolCanExpand", PoolCanExpand);
    }

    eng::ObjectPool* m_Pool() const { return objectPool(); }

    void FillObjectPool() override;
    // An inactive copy, or absent when all are out and the pool may not grow.
    eng::GameObject* GetPooledObject();
    eng::GameObject* GetPooledGameObject() override { return GetPooledObject(); }
    const std::vector<eng::Ref<eng::GameObject>>& pooledObjects() const { return _pooledObjects; }

protected:
    std::string DetermineObjectPoolName() const override;
    virtual eng::GameObject* AddOneObjectToThePool();

private:
    std::vector<eng::Ref<eng::GameObject>> _pooledObjects;
};

} // namespace Vantorix::Plugins::Pool
