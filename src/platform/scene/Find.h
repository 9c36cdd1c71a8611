#pragma once
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace eng {

namespace detail {
template <class T>
bool CollectOfType(GameObject* go, bool includeInactive, std::vector<T*>* out, T** first) {
    if (!includeInactive && !go->activeInHierarchy()) return false;
    for (auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get())) {
            if (first) {
                *first = t;
                return true;
            }
            out->push_back(t);
        }
    for (Transform* child : go->transform()->children())
        if (CollectOfType(child->gameObject(), includeInactive, out, first)) return true;
    return false;
}
} // namespace detail

// The first component of type T on an active object of the loaded scenes (scene order, depth first).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        for (GameObject* root : SceneManager::GetSceneAt(i)->GetRootGameObjects())
            if (detail::CollectOfType<T>(root, includeInactive, nullptr, &found)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        for (GameObject* root : SceneManager::GetSceneAt(i)->GetRootGameObjects())
            detail::CollectOfType<T>(root, includeInactive, &out, nullptr);
    return out;
}

} // namespace eng
