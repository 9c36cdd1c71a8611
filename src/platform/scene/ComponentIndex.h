#pragma once
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace eng {

class Component;
class GameObject;
class Scene;

// Every attached component, grouped by its dynamic type, so that a search for a type looks at
// the components of the types that are one instead of walking every object of the scenes.
// Components join when attached to an object and leave when freed (or held for freeing).
class ComponentIndex {
public:
    static void Add(Component* c);
    static void Remove(Component* c);

    static size_t bucketCount() { return Buckets().size(); }
    static const std::type_info* bucketType(size_t b) { return Buckets()[b].type; }
    static const std::vector<Component*>& bucket(size_t b) { return Buckets()[b].items; }
    // All components indexed, of every type.
    static size_t total() { return s_Total; }

    // Sorts components of the loaded scenes into scene order (scene, then depth first, and on
    // one object the order of its components), as a walk of the scenes would meet them. Those a
    // walk would not meet are dropped: objects in no loaded scene (templates, objects being
    // built), and inactive ones unless `includeInactive`. `only` keeps one scene's, loaded or not.
    static void SceneOrder(std::vector<Component*>& items, bool includeInactive, const Scene* only = nullptr);

private:
    struct Bucket {
        const std::type_info* type = nullptr;
        std::vector<Component*> items;
    };
    static std::vector<Bucket>& Buckets();
    static inline size_t s_Total = 0;
};

} // namespace eng
