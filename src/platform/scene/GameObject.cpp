/*
 * Builds game objects, links them into a tree and works out which are active. Each object owns its
 * components, with the transform held in slot 0 from construction on. Activity is cached per
 * object and recomputed down the tree when an object is created or switched; disable, creation and
 * enable hooks then run in that order. Components attached to an already active object catch up on
 * their own at once. Searches walk the loaded scenes and rely on the cached activity to skip whole
 * branches.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/scene/ComponentIndex.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/serialize/TypeRegistry.h"

namespace eng {

GameObject::GameObject() {
    // Added by hand rather than through Attach, which expects an existing transform to replace.
    auto t = std::make_unique<Transform>();
    t->m_GameObject = this;
    ComponentIndex::Add(t.get());
    m_Components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children are normally freed first by the runtime; this keeps a stray tree from leaking.
    Transform* t = transform();
    // Each child is unlinked on both sides before it is freed, so its destruction can't reach this
    // half-freed parent through those links. Its own destructor does the same for the next level.
    while (!t->m_Children.empty()) {
        Transform* c = t->m_Children.back();
        t->m_Children.pop_back();
        c->m_Parent = nullptr;
        delete c->gameObject();
    }
    // Later components may refer to earlier ones in their destructors; free in reverse.
    while (m_Components.size() > 1) m_Components.pop_back();
}

// Rebuilds the union of overlap hooks the components may still handle and, for each hook, the
// index of the first handler. A component counts as handling a hook until its default has run:
// quiet bits 3 leave 60 of 63.
void GameObject::RefreshOverlapHooks() {
    uint8_t hooks = 0;
    // The component count, one past the last index, stands for no handler.
    for (uint32_t& first : m_FirstHandler) first = static_cast<uint32_t>(m_Components.size());
    // Runs backwards and stops before the transform, so the lowest index is written last and wins:
    // if components 1 and 2 both handle bit 4, entry 2 becomes 2, then 1.
    for (size_t i = m_Components.size(); i-- > 1;) {
        const uint8_t handles = Component::kAllOverlapHooks & ~m_Components[i]->m_QuietHooks;
        hooks |= handles;
        for (int h = 0; h < 6; ++h)
            if (handles & (1 << h)) m_FirstHandler[h] = static_cast<uint32_t>(i);
    }
    // The handler table is already up to date here; only a change of the union moves the shared
    // counter.
    if (hooks == m_OverlapHooks) return;
    m_OverlapHooks = hooks;
    ++s_OverlapHookChanges;
}

// The object has no scene or parent and stays inactive; no hooks run.
GameObject* GameObject::NewDetached(std::string name) {
    auto* go = new GameObject();
    go->m_Name = std::move(name);
    return go;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    GameObject* go = NewDetached(std::move(name));
    if (parent) {
        go->m_Scene = parent->gameObject()->scene();
        go->transform()->m_Parent = parent;
        parent->m_Children.push_back(go->transform());
    } else {
        Scene* s = SceneManager::GetActiveScene();
        go->m_Scene = s;
        if (s) s->AddRoot(go);
    }
    // Must follow the linking, since activity is derived from the parent or the scene. With
    // neither, the object stays inactive.
    go->RefreshActive();
    return go;
}

void GameObject::SetActive(bool value) {
    if (m_ActiveSelf == value) return;
    m_ActiveSelf = value;
    RefreshActive();
}

// Trusts the parent's cached flag instead of climbing to the root, so parents must be refreshed
// before their children.
bool GameObject::ParentActive() const {
    if (const Transform* p = transform()->parent()) return p->gameObject()->m_ActiveInHierarchy;
    return m_Scene && m_Scene->m_Live && !m_Scene->m_Prototype;
}

// Updates the flags of the whole subtree before any hook runs, so hooks see the final state.
// Parents are listed before their children, and only real changes are listed: switching off a
// parent whose child was already off by itself lists the parent alone.
void GameObject::CollectChanges(GameObject* go, bool parentActive, std::vector<GameObject*>& on, std::vector<GameObject*>& off) {
    const bool now = parentActive && go->m_ActiveSelf && !go->m_Prototype && !go->m_BeingDestroyed;
    if (now != go->m_ActiveInHierarchy) {
        go->m_ActiveInHierarchy = now;
        (now ? on : off).push_back(go);
    }
    for (Transform* c : go->transform()->children()) CollectChanges(c->gameObject(), now, on, off);
}

void GameObject::RefreshActive() {
    std::vector<GameObject*> on, off;
    CollectChanges(this, ParentActive(), on, off);
    // The hooks may destroy, move or switch any object of the walk: reach each by its handle
    // and skip those a hook has already turned the other way.
    const auto handles = [](const std::vector<GameObject*>& list) {
        std::vector<Handle> out;
        out.reserve(list.size());
        for (GameObject* g : list) out.push_back(g->handle());
        return out;
    };
    const auto live = [](Handle h) { return static_cast<GameObject*>(ObjectTable::Lookup(h)); };
    const std::vector<Handle> offList = handles(off), onList = handles(on);
    for (Handle h : offList) {
        GameObject* go = live(h);
        if (!go || go->m_ActiveInHierarchy) continue;
        // Routines first: a disable hook may switch the object back on, and what its enable
        // hooks start then belongs to the object as it is now.
        if (Runtime* rt = Runtime::Current()) rt->scheduler().StopAllOn(h);
        // Looked up again in case stopping the routines freed the object.
        if (!(go = live(h))) continue;
        // The components after such a hook stay enabled, as the nested switch left them.
        go->EachComponent([&](Component* c) {
            if (GameObject* g = live(h); g && !g->m_ActiveInHierarchy) c->RunDisable();
        });
    }
    // Every creation hook of the tree runs before any enable hook.
    for (Handle h : onList) {
        if (GameObject* go = live(h); go && go->m_ActiveInHierarchy)
            go->EachComponent([&](Component* c) {
                // A disabled component is created too; only its enabling waits. The created flag
                // keeps the hook from running again on later activations.
                if (GameObject* g = live(h); !g || !g->m_ActiveInHierarchy || c->m_Created) return;
                // Set before the call, so a nested switch from inside the hook can't run it a
                // second time.
                c->m_Created = true;
                c->OnCreate();
            });
    }
    for (Handle h : onList) {
        if (GameObject* go = live(h); go && go->m_ActiveInHierarchy)
            go->EachComponent([&](Component* c) {
                // Components that a nested switch or Attach already enabled are passed over by
                // RunEnable.
                if (GameObject* g = live(h); g && g->m_ActiveInHierarchy && c->m_Created && c->m_Enabled) c->RunEnable();
            });
    }
}

// Takes ownership and returns the component, or null if its creation hook destroyed it, so callers
// must check the result.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->m_GameObject = this;
    if (auto* t = dynamic_cast<Transform*>(c)) {
        // A specialised transform (such as a rect transform) takes the plain one's place.
        Transform* old = transform();
        t->m_LocalPosition = old->m_LocalPosition;
        t->m_LocalRotation = old->m_LocalRotation;
        t->m_LocalScale = old->m_LocalScale;
        t->m_Parent = old->m_Parent;
        t->m_Children = std::move(old->m_Children);
        old->m_Children.clear();
        if (t->m_Parent) std::replace(t->m_Parent->m_Children.begin(), t->m_Parent->m_Children.end(), old, t);
        for (Transform* child : t->m_Children) child->m_Parent = t;
        t->TakeWatchesOf(*old);
        // Carried over so that the creation hook doesn't run again for the replacement.
        t->m_Created = old->m_Created;
        // This frees the old transform, which leaves the index in its destructor; everything
        // needed from it must have been taken by now.
        m_Components[0] = std::move(component);
        ComponentIndex::Add(c);
        return c;
    }
    m_Components.push_back(std::move(component));
    ComponentIndex::Add(c);
    // Adding a component can only widen the union, so no full rebuild is done for it. With a union
    // of 3, a fresh component with no quiet bits raises it to 63; a second one changes nothing.
    if (const uint8_t hooks = m_OverlapHooks | (Component::kAllOverlapHooks & ~c->m_QuietHooks); hooks != m_OverlapHooks) {
        m_OverlapHooks = hooks;
        ++s_OverlapHookChanges;
    }
    // On an inactive object nothing runs yet; RefreshActive creates and enables the component
    // later.
    if (m_ActiveInHierarchy) {
        const Handle h = c->handle();
        c->m_Created = true;
        c->OnCreate();
        if (!ObjectTable::Lookup(h)) return nullptr; // its creation hook destroyed it
        // Both flags are read again because the creation hook may have switched off the object or
        // the component.
        if (m_ActiveInHierarchy && c->m_Enabled) c->RunEnable();
    }
    return c;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    // The cast below is unchecked, so the kind must be tested first.
    if (type.kind != TypeKind::Component || !type.create) return nullptr;
    return Attach(std::unique_ptr<Component>(static_cast<Component*>(type.create())));
}

namespace {
template <class Pred>
GameObject* FindFirst(GameObject* go, const Pred& pred) {
    // Nothing below an inactive object can be active, so the branch is dropped whole.
    if (!go->activeInHierarchy()) return nullptr;
    if (pred(go)) return go;
    for (Transform* c : go->transform()->children())
        if (GameObject* r = FindFirst(c->gameObject(), pred)) return r;
    return nullptr;
}
// Scenes are tried in index order and roots in list order, each tree depth first with parents
// before children; the first match ends the search.
template <class Pred>
GameObject* FindInScenes(const Pred& pred) {
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        for (GameObject* root : SceneManager::GetSceneAt(i)->GetRootGameObjects())
            if (GameObject* r = FindFirst(root, pred)) return r;
    return nullptr;
}
void CollectTagged(GameObject* go, const std::string& tag, std::vector<GameObject*>& out) {
    if (!go->activeInHierarchy()) return;
    if (go->CompareTag(tag)) out.push_back(go);
    for (Transform* c : go->transform()->children()) CollectTagged(c->gameObject(), tag, out);
}
} // namespace

GameObject* GameObject::Find(const std::string& name) {
    return FindInScenes([&](GameObject* g) { return g->name() == name; });
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    return FindInScenes([&](GameObject* g) { return g->CompareTag(tag); });
}

// Gives active objects only, in the same order as the single search, and an empty list when none
// match.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        for (GameObject* root : SceneManager::GetSceneAt(i)->GetRootGameObjects()) CollectTagged(root, tag, out);
    return out;
}

} // namespace eng
