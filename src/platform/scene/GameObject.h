#pragma once
#include <bit>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace eng {

class Scene;
struct TypeInfo;

// A node of a scene: name, tag, layer, active flag, a transform and its components.
class GameObject : public Object {
public:
    static constexpr RefKind kRefKind = RefKind::GameObject;

    // A new active object with a transform, in the active scene (or under `parent`).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return static_cast<Transform*>(m_Components.front().get()); }
    Scene* scene() const { return m_Scene; }
    GameObject* gameObject() { return this; }

    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool value);

    const std::string& tag() const { return m_Tag; }
    void tag(std::string value) { m_Tag = std::move(value); }
    bool CompareTag(const std::string& t) const { return m_Tag == t; }
    int layer() const { return m_Layer; }
    void layer(int value) {
        m_Layer = value & 31;
        ++s_LayerWrites;
        transform()->NotifyWatches();
    }
    // Counts the layer writes of every object, so that whoever follows layers can skip looking
    // while none happened. Only ever grows.
    static uint64_t LayerWrites() { return s_LayerWrites; }

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(Attach(std::make_unique<T>()));
    }
    // Adds a component of a registered type; null for an unknown or abstract type.
    Component* AddComponent(const TypeInfo& type);
    // Takes ownership and runs the hooks the object's state calls for.
    Component* Attach(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        return (out = GetComponent<T>()) != nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Depth first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy && !m_Prototype) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform()->children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy && !m_Prototype) return;
        GetComponents(out);
        for (Transform* child : transform()->children()) child->gameObject()->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // This object first, then up the parents.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = transform(); t; t = t->parent()) {
            const GameObject* go = t->gameObject();
            if (!includeInactive && !go->m_ActiveInHierarchy && !go->m_Prototype) continue;
            if (auto* c = go->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }
    // The overlap hooks (Component::k...Hook) that some component other than the transform may
    // handle: a message none of them handles need not walk the components.
    uint8_t overlapHooks() const { return m_OverlapHooks; }
    // Components before this place (past the transform) do not handle the hook: a walk for it
    // may start here. `hook` is one of Component's k...Hook bits.
    size_t firstOverlapHandler(uint8_t hook) const { return m_FirstHandler[std::countr_zero(hook) % 6]; }
    // Counts the changes of any object's overlap hooks, so that copies of them can be kept.
    static uint64_t OverlapHookChanges() { return s_OverlapHookChanges; }

    // Searches of the loaded scenes, in scene order, depth first.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    // Template prototypes and objects still being loaded never run hooks.
    bool isPrototype() const { return m_Prototype; }

private:
    friend class Runtime;
    friend class SceneManager;
    friend class Transform;
    friend class Component;
    friend class ObjectBuilder;
    friend class Scene;
    friend struct InstantiateImpl;
    GameObject();
    static GameObject* NewDetached(std::string name);
    void RefreshOverlapHooks();

    // Recomputes active-in-hierarchy below this object and runs the hooks for what changed.
    void RefreshActive();
    bool ParentActive() const;
    static void CollectChanges(GameObject* go, bool parentActive, std::vector<GameObject*>& on, std::vector<GameObject*>& off);
    // Calls `f` for each component present now that is still attached when its turn comes:
    // hooks run by `f` may add or destroy components.
    template <class F>
    void EachComponent(const F& f);

    std::vector<std::unique_ptr<Component>> m_Components; // [0] is the transform
    Scene* m_Scene = nullptr;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    static inline uint64_t s_LayerWrites = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    bool m_Prototype = false;
    bool m_BeingDestroyed = false; // in a destroy set whose hooks are running; never active again
    uint8_t m_OverlapHooks = 0;
    // Per hook; equal to the count of components when none handles it, so that a component
    // attached later is where a walk starts.
    uint32_t m_FirstHandler[6] = {1, 1, 1, 1, 1, 1};
    static inline uint64_t s_OverlapHookChanges = 0;
};

template <class F>
void GameObject::EachComponent(const F& f) {
    // Most objects hold a handful of components; their handles stay on the stack.
    constexpr size_t kSmall = 8;
    Handle small[kSmall];
    std::vector<Handle> large;
    const size_t n = m_Components.size();
    Handle* handles = small;
    if (n > kSmall) {
        large.resize(n);
        handles = large.data();
    }
    for (size_t i = 0; i < n; ++i) handles[i] = m_Components[i]->handle();
    for (size_t i = 0; i < n; ++i) {
        auto* c = static_cast<Component*>(ObjectTable::Lookup(handles[i]));
        if (c && c->m_GameObject == this) f(c);
    }
}

template <class T>
T* Component::GetComponent() const {
    return m_GameObject ? m_GameObject->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_GameObject ? m_GameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return m_GameObject ? m_GameObject->GetComponentInParent<T>(includeInactive) : nullptr;
}

} // namespace eng
