/*
 * Keeps three lists of copies in step: those this pooler hands out, those it made, and those in
 * the waiting pool, which other poolers may read. Filling takes over what waits there and makes up
 * the shortfall, and a request scans for an inactive copy before growing. Teardown goes by the
 * list of made copies, so taken-over ones survive it.
 */
#include "pooling/ObjectPooler.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/pool/Pools.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Plugins::Pool {

ENG_REGISTER_TYPE(ObjectPool, "ObjectPool", "Vantorix.Plugins.Pool.ObjectPool");
ENG_REGISTER_TYPE(ObjectPooler, "ObjectPooler", "Vantorix.Plugins.Pool.ObjectPooler");

std::string ObjectPooler::DetermineObjectPoolName() const { return "[SimpleObjectPooler] " + gameObject()->name(); }

void ObjectPooler::CreateWaitingPool() {
    if (m_ObjectPool) return;
    const std::string name = DetermineObjectPoolName();
    if (MutualizeWaitingPools)
        if (eng::GameObject* found = eng::GameObject::Find(name))
            if (auto* pool = found->GetComponent<ObjectPool>()) {
                // m_MadeWaitingPool stays false here, so DestroyObjectPool leaves a joined pool
                // standing.
                m_WaitingPool = found;
                m_ObjectPool = pool;
                return;
            }
    eng::GameObject* go = eng::GameObject::Create(name);
    m_WaitingPool = go;
    m_ObjectPool = go->AddComponent<ObjectPool>();
    m_MadeWaitingPool = true;
}

void ObjectPooler::FillObjectPool() {
    if (!ObjectToPool) return;
    CreateWaitingPool();
    _pooledObjects.clear();
    int n = PoolSize;
    if (ObjectPool* pool = m_Pool()) {
        // Copies a destroyed scene took along are no longer there to share.
        std::erase_if(pool->PooledGameObjects, [](const eng::Ref<eng::GameObject>& g) { return !g || g->isDestroyPending(); });
        _pooledObjects = pool->PooledGameObjects;
        if (eng::GameObject* w = waitingPool()) w->transform()->SetParent(m_PoolParent.get(), false);
        // With PoolSize 20 and 15 copies waiting, 5 are made; with 25 waiting, n is -5 and the
        // loop below makes none.
        n -= static_cast<int>(_pooledObjects.size());
    }
    for (int i = 0; i < n; ++i) AddOneObjectToThePool();
}

eng::GameObject* ObjectPooler::GetPooledObject() {
    // Nothing is reserved: until the caller activates the copy, the next call returns the same
    // one.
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
    // The waiting pool may be gone by now, after DestroyObjectPool for one, so growing brings it
    // back.
    if (!m_Pool()) CreateWaitingPool();
    eng::GameObject* copy = eng::Pools::MakeHeld(tmpl, NestWaitingPool && m_WaitingPool ? m_WaitingPool->transform() : nullptr);
    if (!copy) return nullptr;
    _made.emplace_back(copy);
    // The number is the list's size before the copy joins it: the first is "-0", or "-15" after 15
    // taken-over copies.
    copy->name(tmpl->name() + "-" + std::to_string(_pooledObjects.size()));
    _pooledObjects.emplace_back(copy);
    if (ObjectPool* pool = m_Pool()) pool->PooledGameObjects.emplace_back(copy);
    return copy;
}

void ObjectPooler::DestroyObjectPool() {
    ObjectPool* pool = m_ObjectPool.get();
    for (auto& made : _made) {
        eng::GameObject* go = made.get();
        if (!go) continue;
        // Unlisted before it is destroyed, so that a sharing pooler's next fill does not pick it
        // up.
        if (pool) std::erase_if(pool->PooledGameObjects, [go](const eng::Ref<eng::GameObject>& r) { return r.get() == go; });
        eng::Object::Destroy(go);
    }
    _made.clear();
    _pooledObjects.clear();
    if (pool) std::erase_if(pool->PooledGameObjects, [](const eng::Ref<eng::GameObject>& r) { return !r || r->isDestroyPending(); });
    // This pooler's own copies are off the list by now, so whatever remains belongs to others and
    // keeps the waiting pool alive.
    if (eng::GameObject* w = m_WaitingPool.get(); w && m_MadeWaitingPool && (!pool || pool->PooledGameObjects.empty()))
        eng::Object::Destroy(w);
    m_WaitingPool.reset();
    m_ObjectPool.reset();
    // With the references and this flag cleared, a later fill starts afresh.
    m_MadeWaitingPool = false;
}

} // namespace Vantorix::Plugins::Pool
