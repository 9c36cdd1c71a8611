/*
 * Gives each component a run of integers: the index of its scene, of its root, of a child for each
 * level down, and last its place on its object. Comparing the runs number by number yields the
 * scene order without walking the scenes. Sibling indices come from a pointer table filled once
 * per parent in a call, so siblings share one pass over their parent's list. The working storage
 * is per thread; each call empties it first and reuses its capacity.
 */
#include "platform/scene/SceneOrder.h"

#include <algorithm>
#include <cstdint>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace eng {

namespace {
// Pointer to number, open addressed: kept between searches, so that a search allocates nothing
// once it has run a few times.
class PlaceTable {
public:
    void Clear() {
        for (size_t i : m_Used) m_Slots[i] = Slot{};
        m_Used.clear();
    }
    // Probes onward from the key's home slot; -1 means absent. Put leaves at least half the slots
    // empty, so the probe is sure to end. Null marks an empty slot and can't be a key.
    int Find(const void* key) const {
        for (size_t i = Home(key);; i = (i + 1) & (m_Slots.size() - 1)) {
            if (m_Slots[i].key == key) return m_Slots[i].value;
            if (!m_Slots[i].key) return -1;
        }
    }
    void Put(const void* key, int value) {
        // With 256 slots the 129th key gives 129 * 2 = 258, and the table doubles.
        if ((m_Used.size() + 1) * 2 > m_Slots.size()) Grow();
        size_t i = Home(key);
        while (m_Slots[i].key && m_Slots[i].key != key) i = (i + 1) & (m_Slots.size() - 1);
        if (!m_Slots[i].key) m_Used.push_back(i);
        m_Slots[i] = {key, value};
    }

private:
    struct Slot {
        const void* key = nullptr;
        int value = -1;
    };
    // The mask works as a modulo only while the slot count is a power of two: 256, then doubled.
    size_t Home(const void* key) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) >> 3) * 0x9E3779B97F4A7C15ull >> 32) & (m_Slots.size() - 1);
    }
    void Grow() {
        std::vector<Slot> old = std::move(m_Slots);
        m_Slots.assign(old.size() * 2, Slot{});
        // Put records each key's new slot again; the old indices don't fit the larger table.
        m_Used.clear();
        for (const Slot& s : old)
            if (s.key) Put(s.key, s.value);
    }
    std::vector<Slot> m_Slots = std::vector<Slot>(256);
    std::vector<size_t> m_Used; // the slots taken, for a clear that costs what was put
};
} // namespace

void SceneOrder(std::vector<Component*>& items, bool includeInactive, const Scene* only) {
    thread_local std::vector<const Scene*> scenes;
    scenes.clear();
    if (only) scenes.push_back(only);
    else
        for (int i = 0; i < SceneManager::sceneCount(); ++i) scenes.push_back(SceneManager::GetSceneAt(i));
    // Places among siblings (roots among their scene's roots), found once per parent. Looked
    // up only: the order comes from the keys.
    thread_local PlaceTable place, filled;
    place.Clear();
    filled.Clear();
    // A transform can be listed as a member before its own children are, so `filled` is kept apart
    // from `place`.
    const auto placeOf = [&](const void* parent, const auto& members, const void* member) -> int {
        if (filled.Find(parent) < 0) {
            filled.Put(parent, 1);
            for (size_t i = 0; i < members.size(); ++i) place.Put(members[i], static_cast<int>(i));
        }
        return place.Find(member);
    };
    struct Keyed {
        Component* c;
        size_t begin, end;
    };
    thread_local std::vector<Keyed> keyed;
    thread_local std::vector<int> keys; // all keys, one after another: scene, root, child ..., component
    thread_local std::vector<const Transform*> chain;
    keyed.clear();
    keys.clear();
    for (Component* c : items) {
        GameObject* go = c ? c->gameObject() : nullptr;
        if (!go || (!includeInactive && !go->activeInHierarchy())) continue;
        chain.clear();
        for (const Transform* t = go->transform(); t; t = t->parent()) chain.push_back(t);
        const GameObject* root = chain.back()->gameObject();
        const auto si = std::find(scenes.begin(), scenes.end(), root->scene());
        if (si == scenes.end()) continue;
        const size_t begin = keys.size();
        keys.push_back(static_cast<int>(si - scenes.begin()));
        const int r = placeOf(*si, (*si)->GetRootGameObjects(), root);
        bool reached = r >= 0;
        keys.push_back(r);
        // Goes down from the root: chain[k + 1] is the parent of chain[k]. For a root the chain
        // has one entry and the loop adds nothing.
        for (size_t k = chain.size() - 1; reached && k-- > 0;) {
            const int i = placeOf(chain[k + 1], chain[k + 1]->children(), chain[k]);
            reached = i >= 0;
            keys.push_back(i);
        }
        const auto& comps = go->components();
        const auto ci = std::find_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == c; });
        if (!reached || ci == comps.end()) {
            keys.resize(begin);
            continue;
        }
        // Below every child's place: an object's components come before its children.
        keys.push_back(static_cast<int>(ci - comps.begin()) - (1 << 30));
        keyed.push_back({c, begin, keys.size()});
    }
    // Component 0 of root 2 in scene 0 has {0, 2, -2^30}, and component 0 of that root's child 1
    // has {0, 2, 1, -2^30}. The third number puts the root's component first.
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        return std::lexicographical_compare(keys.begin() + static_cast<long>(a.begin), keys.begin() + static_cast<long>(a.end),
                                            keys.begin() + static_cast<long>(b.begin), keys.begin() + static_cast<long>(b.end));
    });
    items.clear();
    for (const Keyed& k : keyed) items.push_back(k.c);
}

} // namespace eng
