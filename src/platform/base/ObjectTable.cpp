#include "platform/base/ObjectTable.h"

namespace eng {

namespace {
uint32_t g_freeHead = 0;
size_t g_live = 0;
} // namespace

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
    // Never destroyed (nor the other service states): a runtime kept in a static may be torn down
    // at exit after statics made later than it are gone, and its teardown still needs them.
    static auto* slots = new std::vector<Slot>(1); // slot 0 stays null
    return *slots;
}

Handle ObjectTable::Register(Object* object) {
    auto& slots = Slots();
    uint32_t index;
    if (g_freeHead != 0) {
        index = g_freeHead;
        g_freeHead = slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = object;
    slots[index].nextFree = 0;
    ++g_live;
    return Handle{index, slots[index].generation};
}

void ObjectTable::Unregister(Handle handle) {
    auto& slots = Slots();
    if (handle.index == 0 || handle.index >= slots.size()) return;
    Slot& s = slots[handle.index];
    if (s.generation != handle.generation) return;
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;
    s.nextFree = g_freeHead;
    g_freeHead = handle.index;
    --g_live;
}

size_t ObjectTable::LiveCount() { return g_live; }

} // namespace eng
