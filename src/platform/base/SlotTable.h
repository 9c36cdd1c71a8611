#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/Handle.h"

namespace eng {

// Values named by generation-checked handles. Slot 0 stays empty, so the zero handle is null;
// freeing a slot moves its generation on, so handles to what it held read as absent. Freed slots
// are reused last in, first out. T is pointer-like: an empty value marks a free slot.
template <class T>
class SlotTable {
public:
    Handle Add(T value) {
        uint32_t index;
        if (!m_Free.empty()) {
            index = m_Free.back();
            m_Free.pop_back();
        } else {
            index = static_cast<uint32_t>(m_Slots.size());
            m_Slots.emplace_back();
        }
        Slot& s = m_Slots[index];
        s.value = std::move(value);
        ++m_Live;
        return Handle{index, s.generation};
    }

    // The value under a live handle, or null.
    T* Find(Handle h) {
        if (h.index == 0 || h.index >= m_Slots.size()) return nullptr;
        Slot& s = m_Slots[h.index];
        return s.generation == h.generation && s.value ? &s.value : nullptr;
    }
    const T* Find(Handle h) const { return const_cast<SlotTable*>(this)->Find(h); }

    // Frees the handle's slot and hands back what it held; empty for a stale handle.
    T Remove(Handle h) {
        if (!Find(h)) return T{};
        Slot& s = m_Slots[h.index];
        T out = std::move(s.value);
        s.value = T{};
        if (++s.generation == 0) s.generation = 1;
        m_Free.push_back(h.index);
        --m_Live;
        return out;
    }

    size_t liveCount() const { return m_Live; }
    // Every slot ever used, free ones included; AtIndex reads one.
    size_t slotCount() const { return m_Slots.size(); }
    T* AtIndex(size_t index) {
        if (index == 0 || index >= m_Slots.size() || !m_Slots[index].value) return nullptr;
        return &m_Slots[index].value;
    }

private:
    struct Slot {
        T value{};
        uint32_t generation = 1;
    };
    std::vector<Slot> m_Slots = std::vector<Slot>(1);
    std::vector<uint32_t> m_Free;
    size_t m_Live = 0;
};

} // namespace eng
