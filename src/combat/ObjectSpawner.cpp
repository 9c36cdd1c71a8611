/*
 * Hands out copies of templates and takes them back for reuse. Spawn looks up the active scene's
 * spawner, creating it if needed, and searches the list kept for that template. Being inactive is
 * what marks a copy as free, so a copy that other code switches off can be handed out again too.
 */
#include "combat/ObjectSpawner.h"

#include "platform/scene/Find.h"
#include "platform/scene/Instantiate.h"
#include "platform/base/Object.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(ObjectSpawner, "ObjectSpawner");
ENG_REGISTER_TYPE(SpawnedFrom, "SpawnedFrom");

ObjectSpawner* ObjectSpawner::Find(bool create) {
    eng::Scene* active = eng::SceneManager::GetActiveScene();
    for (ObjectSpawner* s : eng::FindObjectsOfType<ObjectSpawner>(true))
        if (s->gameObject()->scene() == active) return s;
    if (!create) return nullptr;
    eng::GameObject* host = eng::GameObject::Create("ObjectSpawner");
    return host->AddComponent<ObjectSpawner>();
}

eng::GameObject* ObjectSpawner::Spawn(const eng::GameObject* original, const glm::vec3& position, const glm::quat& rotation) {
    if (!original) return nullptr;
    ObjectSpawner* self = Find(true);
    // The key comes from the template's handle, so two templates never share copies by having the
    // same name.
    const uint64_t key = original->handle().Packed();
    auto& list = self->m_Pools[key];
    for (auto it = list.begin(); it != list.end();) {
        eng::GameObject* go = it->get();
        if (!go) {
            // Copies destroyed elsewhere leave empty references, dropped as the search meets them.
            it = list.erase(it);
            continue;
        }
        if (!go->activeSelf()) {
            // Placed before activation, so code that runs on enabling already sees the new
            // position.
            go->transform()->SetPositionAndRotation(position, rotation);
            go->SetActive(true);
            return go;
        }
        ++it;
    }
    eng::GameObject* copy = eng::Instantiate(original, position, rotation);
    if (!copy) return nullptr;
    // This mark is how Recycle tells a reusable copy from an object it must destroy.
    copy->AddComponent<SpawnedFrom>()->m_Key = key;
    list.emplace_back(copy);
    return copy;
}

void ObjectSpawner::Recycle(eng::GameObject* instance) {
    if (!instance) return;
    if (instance->GetComponent<SpawnedFrom>()) {
        instance->SetActive(false);
        return;
    }
    eng::Object::Destroy(instance);
}

int ObjectSpawner::liveCount() const {
    int n = 0;
    for (auto& [k, list] : m_Pools)
        for (auto& r : list)
            if (r.get() && r->activeSelf()) ++n;
    return n;
}

// Counts waiting copies as well as active ones: 5 made and 2 recycled give 5 here and 3 in
// liveCount.
int ObjectSpawner::pooledCount() const {
    int n = 0;
    for (auto& [k, list] : m_Pools)
        for (auto& r : list)
            if (r.get()) ++n;
    return n;
}
