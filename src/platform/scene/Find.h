#pragma once
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/ComponentIndex.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneOrder.h"

namespace eng {

namespace detail {
// Whether a component of this dynamic type is a T. Searches run every frame over every
// component, and most are not what is sought: asking once per type skips the costly cast for
// the rest. Whether a cast succeeds depends on the dynamic type alone, so the answer keeps.
// An open-addressed table: a general hash map's lookup cost as much as the cast it saves.
class TypeAnswers {
public:
    // 1 yes, 0 no, -1 not asked yet.
    int Find(const std::type_info* type) const {
        for (size_t i = Slot(type);; i = (i + 1) & (m_Slots.size() - 1)) {
            if (m_Slots[i].type == type) return m_Slots[i].yes ? 1 : 0;
            if (!m_Slots[i].type) return -1;
        }
    }
    void Add(const std::type_info* type, bool yes) {
        if ((m_Count + 1) * 2 > m_Slots.size()) Grow();
        Put(type, yes);
    }

private:
    struct Entry {
        const std::type_info* type = nullptr;
        bool yes = false;
    };
    size_t Slot(const std::type_info* type) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull >> 40) & (m_Slots.size() - 1);
    }
    void Put(const std::type_info* type, bool yes) {
        size_t i = Slot(type);
        while (m_Slots[i].type && m_Slots[i].type != type) i = (i + 1) & (m_Slots.size() - 1);
        if (!m_Slots[i].type) ++m_Count;
        m_Slots[i] = {type, yes};
    }
    void Grow() {
        std::vector<Entry> old = std::move(m_Slots);
        m_Slots.assign(old.size() * 2, Entry{});
        m_Count = 0;
        for (const Entry& e : old)
            if (e.type) Put(e.type, e.yes);
    }
    std::vector<Entry> m_Slots = std::vector<Entry>(64);
    size_t m_Count = 0;
};

template <class T>
bool IsOfType(Component* c) {
    thread_local TypeAnswers known;
    const std::type_info* type = &typeid(*c);
    const int answer = known.Find(type);
    if (answer >= 0) return answer == 1;
    const bool yes = dynamic_cast<T*>(c) != nullptr;
    known.Add(type, yes);
    return yes;
}

template <class T>
bool CollectOfType(GameObject* go, bool includeInactive, std::vector<T*>* out, T** first) {
    if (!includeInactive && !go->activeInHierarchy()) return false;
    for (auto& c : go->components())
        if (auto* t = c && IsOfType<T>(c.get()) ? dynamic_cast<T*>(c.get()) : nullptr) {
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

// The components of the types that are a T, from the index, into `out`; false when they are so
// many of all components that a walk of the scenes costs less than putting them in order.
template <class T>
bool IndexedOfType(std::vector<Component*>& out) {
    // The buckets whose type is a T, and those not yet asked (empty when first seen: the answer
    // needs a component). A bucket keeps its type, so an answer keeps.
    struct Known {
        size_t seen = 0;
        std::vector<size_t> yes, unasked;
    };
    thread_local Known known;
    for (; known.seen < ComponentIndex::bucketCount(); ++known.seen) known.unasked.push_back(known.seen);
    std::erase_if(known.unasked, [](size_t b) {
        const auto& items = ComponentIndex::bucket(b);
        if (items.empty()) return false;
        if (dynamic_cast<T*>(items.front())) known.yes.push_back(b);
        return true;
    });
    out.clear();
    for (size_t b : known.yes) {
        const auto& items = ComponentIndex::bucket(b);
        out.insert(out.end(), items.begin(), items.end());
    }
    return out.size() * 4 <= ComponentIndex::total();
}

struct KeepAll {
    bool operator()(const void*) const { return true; }
};

template <class T, class Keep = KeepAll>
std::vector<T*> OfType(const Scene* only, bool includeInactive, bool firstOnly, const Keep& keep = {}) {
    std::vector<T*> out;
    std::vector<Component*> found;
    if (IndexedOfType<T>(found)) {
        if constexpr (!std::is_same_v<Keep, KeepAll>) std::erase_if(found, [&](Component* c) { return !keep(dynamic_cast<T*>(c)); });
        SceneOrder(found, includeInactive, only);
        if (firstOnly && found.size() > 1) found.resize(1);
        for (Component* c : found) out.push_back(dynamic_cast<T*>(c));
        return out;
    }
    T* first = nullptr;
    const auto walk = [&](const Scene* scene) {
        for (GameObject* root : scene->GetRootGameObjects())
            if (CollectOfType<T>(root, includeInactive, firstOnly ? nullptr : &out, firstOnly ? &first : nullptr)) return true;
        return false;
    };
    if (only) walk(only);
    else
        for (int i = 0; i < SceneManager::sceneCount() && !walk(SceneManager::GetSceneAt(i));) ++i;
    if (first) out.push_back(first);
    if constexpr (!std::is_same_v<Keep, KeepAll>) std::erase_if(out, [&](T* t) { return !keep(t); });
    return out;
}
} // namespace detail

// The first component of type T on an active object of the loaded scenes (scene order, depth first).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    const std::vector<T*> found = detail::OfType<T>(nullptr, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

// Every component of type T on active objects of the loaded scenes, in scene order, depth first.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return detail::OfType<T>(nullptr, includeInactive, false);
}

// Those of FindObjectsOfType that `keep` keeps; the test comes before the scene order is made, so
// a search for a few of many costs what the few cost.
template <class T, class Keep>
std::vector<T*> FindObjectsOfTypeWhere(const Keep& keep, bool includeInactive = false) {
    return detail::OfType<T>(nullptr, includeInactive, false, keep);
}

// Components of type T in one scene only: cheaper than searching every loaded scene when the
// caller wants one scene's anyway.
template <class T>
std::vector<T*> FindObjectsOfTypeIn(const Scene* scene, bool includeInactive = false) {
    if (!scene) return {};
    return detail::OfType<T>(scene, includeInactive, false);
}

// Components of type T in one scene, in no particular order: for counting and the like, where
// putting them in scene order would cost more than the rest. Same set as FindObjectsOfTypeIn.
template <class T>
std::vector<T*> FindObjectsOfTypeInAnyOrder(const Scene* scene, bool includeInactive = false) {
    std::vector<T*> out;
    if (!scene) return out;
    std::vector<Component*> found;
    if (!detail::IndexedOfType<T>(found)) return FindObjectsOfTypeIn<T>(scene, includeInactive);
    for (Component* c : found) {
        GameObject* go = c->gameObject();
        if (!go || (!includeInactive && !go->activeInHierarchy())) continue;
        const Transform* top = go->transform();
        while (top->parent()) top = top->parent();
        if (top->gameObject()->scene() == scene) out.push_back(dynamic_cast<T*>(c));
    }
    return out;
}

} // namespace eng
