#pragma once
#include <vector>

#include "platform/base/Handle.h"

namespace eng {

class Object;

// Process-wide table of live engine objects. Generations survive a runtime restart, so a handle
// kept in a static from an earlier run never names a new object.
class ObjectTable {
public:
    static Handle Register(Object* object);
    static void Unregister(Handle handle);

    static Object* Lookup(Handle handle) {
        auto& slots = Slots();
        if (handle.index == 0 || handle.index >= slots.size()) return nullptr;
        const Slot& s = slots[handle.index];
        return s.generation == handle.generation ? s.object : nullptr;
    }
    static size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };
    static std::vector<Slot>& Slots();
};

} // namespace eng
