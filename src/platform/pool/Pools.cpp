/*
 * Reuses copies of template objects instead of making new ones for each spawn. Every template has
 * a Pool in the current runtime's PoolModule, and the owner map leads from an instance's id back
 * to its template's id, which is how Recycle finds the right pool. Spawn moves a copy from free to
 * spawned, making one when none is waiting, and Recycle moves it back and switches it off. Copies
 * from MakeHeld stay in a list of their own. Without a current runtime the calls do nothing and
 * give null, zero or false.
 */
#include "platform/pool/Pools.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/RuntimeModule.h"

namespace eng {

namespace {

struct Pool {
    Ref<GameObject> original;
    std::vector<Ref<GameObject>> free;
    std::vector<Ref<GameObject>> spawned;
    std::vector<Ref<GameObject>> held; // lent for good to a holder
};

// The pools of one runtime.
class PoolModule : public RuntimeModule {
public:
    const char* moduleName() const override { return "pools"; }
    FramePhase phase() const override { return FramePhase::GameHooks; }
    std::map<uint64_t, Pool> pools; // by the original's id
    // Covers waiting, spawned and held copies alike, so an entry proves that a pool made the
    // object but not which list it is in.
    std::unordered_map<uint64_t, uint64_t> owner; // instance id -> original id

    // A pooled copy that is destroyed leaves no entry behind (its transform goes once per object).
    void ComponentDestroyed(Component& c) override {
        if (dynamic_cast<Transform*>(&c) && c.gameObject()) owner.erase(c.gameObject()->GetInstanceID());
    }

    // Adds the module on first use. The result is null when there is no current runtime, so
    // callers check it.
    static PoolModule* Get() {
        Runtime* rt = Runtime::Current();
        if (!rt) return nullptr;
        if (auto* m = rt->GetModule<PoolModule>()) return m;
        return static_cast<PoolModule*>(rt->AddModule(std::make_unique<PoolModule>()));
    }
    Pool& PoolOf(const GameObject* original) {
        // Indexing creates the pool when it is missing. References into a std::map survive later
        // insertions, so callers may keep this one while other pools are added.
        Pool& p = pools[original->GetInstanceID()];
        if (!p.original) p.original = const_cast<GameObject*>(original);
        return p;
    }
    static void Prune(std::vector<Ref<GameObject>>& list) {
        // A copy already marked for destruction counts as gone, otherwise Spawn could hand out an
        // object that is about to disappear.
        std::erase_if(list, [](const Ref<GameObject>& r) { return !r || r->isDestroyPending(); });
    }
};

} // namespace

GameObject* Pools::Spawn(const GameObject* original, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    if (!original) {
        Log::Error("Pools.Spawn: no template to spawn");
        return nullptr;
    }
    PoolModule* m = PoolModule::Get();
    if (!m) return nullptr;
    Pool& pool = m->PoolOf(original);
    PoolModule::Prune(pool.free);
    GameObject* go = nullptr;
    while (!pool.free.empty() && !go) {
        // Taken from the back, so the copy recycled last is reused first and no other entry has to
        // move.
        go = pool.free.back().get();
        pool.free.pop_back();
    }
    if (go) {
        go->transform()->SetParent(parent, false);
        go->transform()->SetPositionAndRotation(position, rotation);
    } else {
        go = detail::InstantiateInactive(original, position, rotation, parent);
        if (!go) return nullptr;
        // Only a new copy needs this; a reused one was entered when it was made.
        m->owner[go->GetInstanceID()] = original->GetInstanceID();
    }
    // Counted as out before its hooks run, so that they may recycle it (or spawn more).
    pool.spawned.push_back(go);
    // The enable hooks may run any code, even code that destroys this copy, so the result is read
    // back from a Ref and not from the raw pointer.
    const Ref<GameObject> spawned = go;
    go->SetActive(true); // enable hooks run again
    return spawned.get();
}

void Pools::Recycle(GameObject* instance) {
    if (!instance) return;
    PoolModule* m = PoolModule::Get();
    if (!m) return;
    auto it = m->owner.find(instance->GetInstanceID());
    if (it == m->owner.end()) {
        Log::Warning("Pools.Recycle: '" + instance->name() + "' was not made by a pool; left as it is");
        return;
    }
    Pool& pool = m->pools[it->second];
    auto s = std::find_if(pool.spawned.begin(), pool.spawned.end(), [&](const Ref<GameObject>& r) { return r.get() == instance; });
    if (s == pool.spawned.end()) {
        // A held copy goes back to its holder by being inactive; a waiting one stays as it is.
        PoolModule::Prune(pool.held);
        for (auto& h : pool.held)
            if (h.get() == instance) instance->SetActive(false);
        return;
    }
    // Both lists are up to date before SetActive runs. If something it triggers recycles the same
    // copy again, the search above no longer finds it in spawned and the call ends without listing
    // it twice.
    pool.spawned.erase(s);
    pool.free.push_back(instance);
    instance->SetActive(false);
}

GameObject* Pools::MakeHeld(const GameObject* original, Transform* parent) {
    if (!original) {
        Log::Error("Pools.MakeHeld: no template to copy");
        return nullptr;
    }
    PoolModule* m = PoolModule::Get();
    if (!m) return nullptr;
    GameObject* go =
        detail::InstantiateInactive(original, original->transform()->localPosition(), original->transform()->localRotation(), parent);
    if (!go) return nullptr;
    m->owner[go->GetInstanceID()] = original->GetInstanceID();
    Pool& pool = m->PoolOf(original);
    PoolModule::Prune(pool.held);
    // Listed only here, so Spawn cannot pick the copy, the two counts leave it out and RecycleAll
    // passes it by.
    pool.held.push_back(go);
    return go;
}

bool Pools::IsPoolMade(const GameObject* instance) {
    PoolModule* m = instance ? PoolModule::Get() : nullptr;
    return m && m->owner.count(instance->GetInstanceID()) > 0;
}

// Tops the pool up to initialSize waiting copies rather than adding that many: with 4 waiting and
// a size of 10 it makes 6. Copies that are out do not count, and a size of zero or less makes
// none.
void Pools::CreatePool(const GameObject* original, int initialSize) {
    if (!original) return;
    PoolModule* m = PoolModule::Get();
    if (!m) return;
    Pool& pool = m->PoolOf(original);
    PoolModule::Prune(pool.free);
    while (static_cast<int>(pool.free.size()) < initialSize) {
        GameObject* go = Instantiate(original, original->transform()->position(), original->transform()->rotation());
        if (!go) return;
        go->SetActive(false);
        m->owner[go->GetInstanceID()] = original->GetInstanceID();
        pool.free.push_back(go);
    }
}

int Pools::CountPooled(const GameObject* original) {
    PoolModule* m = original ? PoolModule::Get() : nullptr;
    if (!m) return 0;
    // Looked up with find, so that asking about an unknown template does not create a pool for it.
    auto it = m->pools.find(original->GetInstanceID());
    if (it == m->pools.end()) return 0;
    PoolModule::Prune(it->second.free);
    return static_cast<int>(it->second.free.size());
}

int Pools::CountSpawned(const GameObject* original) {
    PoolModule* m = original ? PoolModule::Get() : nullptr;
    if (!m) return 0;
    auto it = m->pools.find(original->GetInstanceID());
    if (it == m->pools.end()) return 0;
    PoolModule::Prune(it->second.spawned);
    return static_cast<int>(it->second.spawned.size());
}

bool Pools::IsSpawned(const GameObject* instance) {
    PoolModule* m = instance ? PoolModule::Get() : nullptr;
    if (!m) return false;
    auto it = m->owner.find(instance->GetInstanceID());
    if (it == m->owner.end()) return false;
    for (auto& r : m->pools[it->second].spawned)
        if (r.get() == instance) return true;
    return false;
}

void Pools::RecycleAll(const GameObject* original) {
    PoolModule* m = original ? PoolModule::Get() : nullptr;
    if (!m) return;
    auto it = m->pools.find(original->GetInstanceID());
    if (it == m->pools.end()) return;
    // Walks a copy of the list because Recycle erases from spawned, which would invalidate the
    // iteration. Anything spawned by hooks along the way is not in the copy and stays out.
    std::vector<Ref<GameObject>> out = it->second.spawned;
    for (auto& r : out)
        if (GameObject* go = r.get()) Recycle(go);
}

} // namespace eng
