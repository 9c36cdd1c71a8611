/*
 * A plain value type of four float channels that starts as opaque white. Nothing here clamps, so
 * products and constructor values may leave 0..1 until they are turned into text.
 */
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace eng {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    explicit Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    glm::vec4 vec() const { return {r, g, b, a}; }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }

    static Color Lerp(const Color& a, const Color& b, float t);
    // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; nothing when the text does not parse.
    static std::optional<Color> ParseHtml(std::string_view text);
    // Eight uppercase hex digits, RRGGBBAA, channels clamped to 0..1.
    std::string ToHtmlRGBA() const;

    // Compares the floats exactly, so a colour that went through hex text and its byte rounding
    // may differ from its source.
    friend bool operator==(const Color&, const Color&) = default;
    // Alpha is scaled too: opaque white times 0.5 is half transparent grey, not opaque grey.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

} // namespace eng
