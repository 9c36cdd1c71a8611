#pragma once
#include <cstdint>
#include <functional>

namespace eng {

// Slot index plus generation. Zero is the null handle; a handle whose generation no longer
// matches its slot names a destroyed object.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;

    constexpr bool IsNull() const { return index == 0; }
    constexpr uint64_t Packed() const { return (uint64_t(generation) << 32) | index; }
    friend constexpr bool operator==(Handle a, Handle b) = default;
};

} // namespace eng

template <>
struct std::hash<eng::Handle> {
    size_t operator()(eng::Handle h) const noexcept { return std::hash<uint64_t>{}(h.Packed()); }
};
