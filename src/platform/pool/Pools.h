#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/GameObject.h"

namespace eng {

// Spawns copies of templates and takes them back for reuse. A recycled object is deactivated
// and kept; the next spawn of the same template places it, re-parents it and activates it, so
// its enable hooks run again (components set their per-shot state there).
class Pools {
public:
    static GameObject* Spawn(const GameObject* original, const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                             Transform* parent = nullptr);
    template <class T>
    static T* Spawn(const T* component, const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                    Transform* parent = nullptr) {
        if (!component) return static_cast<T*>(nullptr);
        GameObject* go = Spawn(component->gameObject(), position, rotation, parent);
        return go ? go->template GetComponent<T>() : nullptr;
    }
    // Back to its pool, deactivated. Recycling twice does nothing; an object that no pool made
    // is left alone with a warning.
    static void Recycle(GameObject* instance);
    static void Recycle(Component* c) {
        if (c) Recycle(c->gameObject());
    }
    // An inactive copy for a holder that hands it out itself (inactive means free to it). The
    // pool knows it made the copy, but never spawns it for anyone else; recycling it only
    // deactivates it, which gives it back to its holder.
    static GameObject* MakeHeld(const GameObject* original, Transform* parent = nullptr);
    // Whether a pool made this object.
    static bool IsPoolMade(const GameObject* instance);
    // Makes copies up front so that the first spawns do not allocate.
    static void CreatePool(const GameObject* original, int initialSize);
    static int CountPooled(const GameObject* original); // waiting for reuse
    static int CountSpawned(const GameObject* original); // out in the world
    static bool IsSpawned(const GameObject* instance);
    static void RecycleAll(const GameObject* original);
};

} // namespace eng
