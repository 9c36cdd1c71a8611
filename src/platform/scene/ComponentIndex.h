#pragma once
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace eng {

class Component;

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

private:
    struct Bucket {
        const std::type_info* type = nullptr;
        std::vector<Component*> items;
    };
    static std::vector<Bucket>& Buckets();
    static inline size_t s_Total = 0;
};

} // namespace eng
