/*
 * Keeps copies of a template object and hands out inactive ones again instead of creating new ones
 * each time. FillObjectPool prepares up to PoolSize copies, and GetPooledObject returns the first
 * free one or adds another when growth is allowed. Being inactive is the only mark of a free copy,
 * so the caller must activate what it gets, or the next call can return the same object.
 */
#include "plugins/ObjectPooler.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Plugins::Pool {

ENG_REGISTER_TYPE(ObjectPooler, "ObjectPooler", "Vantorix.Plugins.Pool.ObjectPooler");

std::string ObjectPooler::DetermineObjectPoolName() const { return "[SimpleObjectPooler] " + gameObject()->name(); }

void ObjectPooler::FillObjectPool() {
    if (!ObjectToPool) return;
    CreateWaitingPool();
    _pooledObjects.clear();
    int n = PoolSize;
    if (eng::ObjectPool* pool = m_Pool()) {
        // Copies a destroyed scene took along are no longer there to share.
        std::erase_if(pool->PooledGameObjects, [](const eng::Ref<eng::GameObject>& g) { return !g || g->isDestroyPending(); });
        _pooledObjects = pool->PooledGameObjects;
        if (eng::GameObject* w = waitingPool()) w->transform()->SetParent(m_PoolParent.get(), false);
        // Shared copies count towards the size: with PoolSize 10 and 4 already there, 6 are made;
        // with 12, none.
        n -= static_cast<int>(_pooledObjects.size());
    }
    for (int i = 0; i < n; ++i) AddOneObjectToThePool();
}

eng::GameObject* ObjectPooler::GetPooledObject() {
    for (auto& o : _pooledObjects)
        if (eng::GameObject* go = o.get(); go && !go->isDestroyPending() && !go->activeInHierarchy()) return go;
    return PoolCanExpand ? AddOneObjectToThePool() : nullptr;
}

eng::GameObject* ObjectPooler::AddOneObjectToThePool() {
    const eng::GameObject* tmpl = ObjectToPool.get();
    if (!tmpl) {
        eng::Log::Warning(gameObject()->name() + " has no template to pool defined");
        return nullptr;
    }
    if (!m_Pool()) CreateWaitingPool();
    eng::GameObject* copy = MakeCopy(tmpl);
    if (!copy) return nullptr;
    // Numbered by the list size before adding, so the first copy in an empty list ends in -0.
    copy->name(tmpl->name() + "-" + std::to_string(_pooledObjects.size()));
    _pooledObjects.emplace_back(copy);
    // Also entered in the shared pool, so that a later FillObjectPool can pick it up.
    if (eng::ObjectPool* pool = m_Pool()) pool->PooledGameObjects.emplace_back(copy);
    return copy;
}

} // namespace Vantorix::Plugins::Pool
