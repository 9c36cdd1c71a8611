#include "core/PrettyValue.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Vantorix::Core::Data {

namespace {
const char* const kSuffixes[] = {"", "K", "M", "B", "T", "Q"};

int Exponent(double number) {
    if (number <= 0) return 0;
    const float e = std::log10(static_cast<float>(number)) / 3.0f;
    const int exponent = static_cast<int>(e);  // toward zero
    if (exponent < 0 || exponent > 5) throw std::out_of_range("short number: amount outside the suffix table");
    return exponent;
}

// At most one decimal, rounded half away from zero, no trailing ".0".
std::string OneDecimal(float v) {
    const double r = std::round(static_cast<double>(v) * 10.0) / 10.0;
    char buf[64];
    if (r == std::floor(r)) std::snprintf(buf, sizeof buf, "%.0f", r);
    else std::snprintf(buf, sizeof buf, "%.1f", r);
    std::string s = buf;
    return s == "-0" ? "0" : s;
}
} // namespace

std::string PrettyValue::Format(int64_t _number) {
    const int e = Exponent(static_cast<double>(_number));
    const float v = static_cast<float>(_number) / static_cast<float>(std::pow(10.0, 3 * e));
    return OneDecimal(v) + kSuffixes[e];
}

std::string PrettyValue::Format(float _number) {
    const int e = Exponent(_number);
    const float v = _number / static_cast<float>(std::pow(10.0, 3 * e));
    if (e > 0) return OneDecimal(v) + kSuffixes[e];
    // Whole numbers only, and nothing at all for zero.
    const double r = std::round(static_cast<double>(v));
    if (r == 0) return "";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", r);
    return buf;
}

std::string PrettyValue::m_PrettyValue() const { return Format(m_LongValue); }

float PrettyValue::m_Value() const {
    if (m_LongValue < 1000) return static_cast<float>(m_LongValue);
    const std::string text = m_PrettyValue();
    return std::stof(text.substr(0, text.size() - 1));
}

std::string PrettyValue::m_Prefix() const {
    if (m_LongValue < 1000) return "";
    const std::string text = m_PrettyValue();
    return text.substr(text.size() - 1);
}

} // namespace Vantorix::Core::Data
