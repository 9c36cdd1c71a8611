/*
 * Makes copies of a template ahead of use and hands out an inactive one on request. Copies are
 * listed twice: in the ObjectPool, which poolers may share, and in m_Made, which tells whose they
 * are to destroy. Handing one out takes it off neither list; its active state alone marks it as in
 * use.
 */
#include "platform/feedback/ObjectPooler.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/pool/Pools.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(eng::ObjectPool, "ObjectPool");
ENG_REGISTER_TYPE(eng::SimpleObjectPooler, "SimpleObjectPooler");

namespace eng {

std::string ObjectPoolerBase::DetermineObjectPoolName() const { return "[ObjectPooler] " + gameObject()->name(); }

void ObjectPoolerBase::CreateWaitingPool() {
    if (m_ObjectPool) return;
    const std::string name = DetermineObjectPoolName();
    // A found object without an ObjectPool component is passed over and a new waiting pool is
    // made.
    if (MutualizeWaitingPools)
        if (GameObject* found = GameObject::Find(name))
            if (auto* pool = found->GetComponent<ObjectPool>()) {
                m_WaitingPool = found;
                m_ObjectPool = pool;
                return;
            }
    GameObject* go = GameObject::Create(name);
    m_WaitingPool = go;
    m_ObjectPool = go->AddComponent<ObjectPool>();
    m_MadeWaitingPool = true;
}

GameObject* ObjectPoolerBase::MakeCopy(const GameObject* original) {
    GameObject* copy = Pools::MakeHeld(original, NestWaitingPool && m_WaitingPool ? m_WaitingPool->transform() : nullptr);
    if (copy) m_Made.emplace_back(copy);
    return copy;
}

void ObjectPoolerBase::DestroyObjectPool() {
    ObjectPool* pool = m_ObjectPool.get();
    for (auto& made : m_Made) {
        GameObject* go = made.get();
        if (!go) continue;
        // Taken off the list before it is destroyed, since a sharing pooler may go on reading that
        // list.
        if (pool) std::erase_if(pool->PooledGameObjects, [go](const Ref<GameObject>& r) { return r.get() == go; });
        Object::Destroy(go);
    }
    m_Made.clear();
    // Entries already gone or about to go are dropped, so the emptiness test below counts only
    // living copies of other poolers.
    if (pool) std::erase_if(pool->PooledGameObjects, [](const Ref<GameObject>& r) { return !r || r->isDestroyPending(); });
    if (GameObject* w = m_WaitingPool.get(); w && m_MadeWaitingPool && (!pool || pool->PooledGameObjects.empty())) Object::Destroy(w);
    m_WaitingPool.reset();
    m_ObjectPool.reset();
    m_MadeWaitingPool = false;
}

std::string SimpleObjectPooler::DetermineObjectPoolName() const {
    const GameObject* t = GameObjectToPool.get();
    return "[SimpleObjectPooler] " + (t ? t->name() : gameObject()->name());
}

void SimpleObjectPooler::FillObjectPool() {
    if (!GameObjectToPool) return;
    CreateWaitingPool();
    // Counts what is already there: 12 copies in a shared pool and a PoolSize of 20 add 8, and a
    // second fill adds none.
    int have = 0;
    if (ObjectPool* pool = m_ObjectPool.get()) {
        std::erase_if(pool->PooledGameObjects, [](const Ref<GameObject>& g) { return !g; });
        have = static_cast<int>(pool->PooledGameObjects.size());
    }
    for (int i = have; i < PoolSize; ++i) AddOneObjectToThePool();
}

GameObject* SimpleObjectPooler::GetPooledGameObject() {
    if (ObjectPool* pool = m_ObjectPool.get())
        for (auto& o : pool->PooledGameObjects)
            if (GameObject* go = o.get(); go && !go->activeInHierarchy()) return go;
    return PoolCanExpand ? AddOneObjectToThePool() : nullptr;
}

GameObject* SimpleObjectPooler::AddOneObjectToThePool() {
    const GameObject* tmpl = GameObjectToPool.get();
    if (!tmpl) {
        Log::Warning("The " + gameObject()->name() + " pooler has no template to pool defined");
        return nullptr;
    }
    // Covers a request that comes before any fill, or after DestroyObjectPool let go of the pool.
    if (!m_ObjectPool) CreateWaitingPool();
    ObjectPool* pool = m_ObjectPool.get();
    GameObject* copy = MakeCopy(tmpl);
    if (!copy) return nullptr;
    // Numbered by the list's size before adding, so the first copy ends in "-0".
    copy->name(tmpl->name() + "-" + std::to_string(pool->PooledGameObjects.size()));
    pool->PooledGameObjects.emplace_back(copy);
    return copy;
}

} // namespace eng
