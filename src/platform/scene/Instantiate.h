#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/GameObject.h"

namespace eng {

// Deep copy of an object tree: every component with its listed fields. References that point
// inside the copied tree point at the copies; the others are kept. The copy's root is named
// after the original plus "(Clone)" and joins `parent`, or the active scene.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr);

namespace detail {
// A copy that stays a prototype (no scene, no hooks); scene files use it for template instances.
GameObject* ClonePrototype(const GameObject& original);
// A copy whose root starts inactive, so the caller can note it before any of its hooks run.
GameObject* InstantiateInactive(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent = nullptr);
} // namespace detail

// The copy of `component` in a copy of its whole object.
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr) {
    if (!component) return nullptr;
    GameObject* copy = Instantiate(component->gameObject(), parent);
    if (!copy) return nullptr;
    const auto& src = component->gameObject()->components();
    for (size_t i = 0; i < src.size(); ++i)
        if (src[i].get() == component) return static_cast<T*>(copy->components()[i].get());
    return nullptr;
}
template <class T>
T* Instantiate(const T* component, const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr) {
    if (!component) return nullptr;
    GameObject* copy = Instantiate(component->gameObject(), position, rotation, parent);
    if (!copy) return nullptr;
    const auto& src = component->gameObject()->components();
    for (size_t i = 0; i < src.size(); ++i)
        if (src[i].get() == component) return static_cast<T*>(copy->components()[i].get());
    return nullptr;
}

} // namespace eng
