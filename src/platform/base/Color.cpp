/*
 * Blends colours and converts them to and from hex text, channels being floats with 1 as full.
 * ToHtmlRGBA writes no leading '#', so its result needs one before ParseHtml accepts it.
 */
#include "platform/base/Color.h"

#include <algorithm>
#include <cstdio>

namespace eng {

Color Color::Lerp(const Color& x, const Color& y, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> Color::ParseHtml(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    text.remove_prefix(1);
    const size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    for (char c : text)
        if (HexDigit(c) < 0) return std::nullopt;
    // Alpha stays 1 when the text has only three or six digits.
    float ch[4] = {1, 1, 1, 1};
    if (n <= 4) {
        // Multiplying by 17 doubles the digit, so 8 becomes 0x88, or 136.
        for (size_t i = 0; i < n; ++i) ch[i] = HexDigit(text[i]) * 17 / 255.0f;
    } else {
        for (size_t i = 0; i < n / 2; ++i) ch[i] = (HexDigit(text[2 * i]) * 16 + HexDigit(text[2 * i + 1])) / 255.0f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

std::string Color::ToHtmlRGBA() const {
    // Adding 0.5 rounds to nearest: 0.5 gives 128, written as 80.
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

} // namespace eng
