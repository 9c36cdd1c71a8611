/*
 * Copies an object tree in two passes. CloneTree builds the objects and components first and
 * records in a CloneState which copy stands for which source; field values follow only then,
 * because a field may refer to an object that comes later in the tree. Place goes on to link the
 * copy to a parent or the active scene, set its pose and switch hooks on, while ClonePrototype
 * stops after the fields. Copies stay marked as prototypes until then, so no hook sees a
 * half-built tree.
 */
#include "platform/scene/Instantiate.h"

#include <typeinfo>

#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/serialize/TypeRegistry.h"

namespace eng {

// What one copy carries between the passes. For three objects with two registered components each,
// remap gets 9 entries (3 objects, 6 components), pairs gets 6 and made gets 3, parents before
// children.
struct CloneState {
    RemapTable remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::vector<GameObject*> made;
};

struct InstantiateImpl {
    static GameObject* CloneTree(const GameObject& src, CloneState& st) {
        GameObject* dst = GameObject::NewDetached(src.name());
        dst->m_Tag = src.m_Tag;
        dst->m_Layer = src.m_Layer;
        // m_Layer is written directly here, so the count that layer() would raise is raised by
        // hand.
        ++GameObject::s_LayerWrites;
        dst->m_ActiveSelf = src.m_ActiveSelf;
        dst->m_Prototype = true; // no hooks until the whole copy is ready
        st.made.push_back(dst);
        st.remap.map[src.handle()] = dst->handle();

        for (size_t i = 0; i < src.m_Components.size(); ++i) {
            const Component* c = src.m_Components[i].get();
            const TypeInfo* info = TypeRegistry::Of(*c);
            if (i == 0) {
                // A transform of a derived type needs an instance of its own. transform() is read
                // again after Attach, so the map holds whichever transform ended up in front.
                if (typeid(*c) != typeid(Transform) && info && info->create)
                    dst->Attach(std::unique_ptr<Component>(static_cast<Component*>(info->create())));
                st.remap.map[c->handle()] = dst->transform()->handle();
                if (info) st.pairs.emplace_back(c, dst->transform());
                continue;
            }
            if (!info || !info->create) {
                Log::Error("Instantiate: component " + c->typeName() + " on '" + src.name() +
                           "' is not a registered type; it is left out of the copy");
                continue;
            }
            auto* nc = static_cast<Component*>(info->create());
            // Set before Attach, so that the component joins the object with its final enabled
            // state.
            nc->enabled(c->enabled());
            dst->Attach(std::unique_ptr<Component>(nc));
            st.remap.map[c->handle()] = nc->handle();
            st.pairs.emplace_back(c, nc);
        }
        for (Transform* child : src.transform()->children()) {
            GameObject* cd = CloneTree(*child->gameObject(), st);
            cd->transform()->m_Parent = dst->transform();
            dst->transform()->m_Children.push_back(cd->transform());
        }
        return dst;
    }

    static GameObject* ClonePrototype(const GameObject& original) {
        CloneState st;
        GameObject* root = CloneTree(original, st);
        for (auto& [s, d] : st.pairs) TypeRegistry::Of(*s)->copy(*s, *d, st.remap);
        return root;
    }

    static GameObject* Place(const GameObject* original, Transform* parent, const glm::vec3* pos, const glm::quat* rot,
                             bool worldPositionStays, bool inactive = false) {
        if (!original) {
            Log::Error("Instantiate: the object to copy is missing");
            return nullptr;
        }
        CloneState st;
        st.remap.map.reserve(64);
        GameObject* root = CloneTree(*original, st);
        // Of() is not null here: CloneTree records a pair only for a component with a registered
        // type.
        for (auto& [s, d] : st.pairs) TypeRegistry::Of(*s)->copy(*s, *d, st.remap);
        root->name(original->name() + "(Clone)");

        const glm::vec3 worldPos = pos ? *pos : original->transform()->position();
        const glm::quat worldRot = rot ? *rot : original->transform()->rotation();
        Transform* t = root->transform();
        if (parent) {
            root->m_Scene = parent->gameObject()->scene();
            for (GameObject* g : st.made) g->m_Scene = root->m_Scene;
            t->m_Parent = parent;
            parent->m_Children.push_back(t);
        } else {
            Scene* s = SceneManager::GetActiveScene();
            for (GameObject* g : st.made) g->m_Scene = s;
            if (s) s->AddRoot(root);
        }
        // Skipped only under a parent, with no position given and worldPositionStays false: the
        // copied local values then count from the new parent. A copy without a parent takes the
        // world pose, because the source's local values may be relative to a parent the copy does
        // not have.
        if (pos || !parent || worldPositionStays) {
            t->position(worldPos);
            t->rotation(worldRot);
        }
        for (GameObject* g : st.made) g->m_Prototype = false;
        // Has to come before RefreshActive, which would otherwise make the copy active and run its
        // hooks.
        if (inactive) root->m_ActiveSelf = false;
        root->RefreshActive();
        return root;
    }
};

namespace detail {
GameObject* ClonePrototype(const GameObject& original) { return InstantiateImpl::ClonePrototype(original); }
GameObject* InstantiateInactive(const GameObject* original, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    return InstantiateImpl::Place(original, parent, &position, &rotation, true, true);
}
} // namespace detail

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return InstantiateImpl::Place(original, parent, nullptr, nullptr, worldPositionStays);
}

GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    return InstantiateImpl::Place(original, parent, &position, &rotation, true);
}

} // namespace eng
