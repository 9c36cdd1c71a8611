#pragma once
#include <cstdint>
#include <cstring>

#include <glm/glm.hpp>

namespace eng {

// A running fingerprint of what a frame draws: the same calls with the same inputs give the same
// value, so a frame whose value matches the last one drawn would put up the same picture.
class PictureHash {
public:
    void Add(const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; bytes >= 8; p += 8, bytes -= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            Mix(w);
        }
        uint64_t tail = bytes;
        for (size_t i = 0; i < bytes; ++i) tail = (tail << 8) | p[i];
        Mix(tail);
    }
    template <class T>
    void Add(const T& value) {
        Add(&value, sizeof value);
    }
    uint64_t value() const { return m_Value; }

private:
    void Mix(uint64_t w) {
        m_Value ^= w + 0x9e3779b97f4a7c15ull + (m_Value << 6) + (m_Value >> 2);
        m_Value *= 0xff51afd7ed558ccdull;
    }
    uint64_t m_Value = 0xcbf29ce484222325ull;
};

} // namespace eng
