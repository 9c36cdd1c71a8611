#include "platform/base/ObjectTable.h"

namespace eng {

namespace {
uint32_t g_freeHead = 0;
size_t g_live = 0;
} // namespace

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
    static std::vector<Slot> slots(1); // slot 0 stays null
    return slots;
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
