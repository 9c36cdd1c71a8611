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

// At most one decimal, no trailing ".0". `tenths` is the amount in tenths of its unit, already
// rounded.
std::string FromTenths(int64_t tenths) {
    const int64_t whole = tenths / 10, tenth = tenths % 10;
    return tenth == 0 ? std::to_string(whole) : std::to_string(whole) + "." + std::to_string(tenth);
}

// The decimal value rounded half up to one decimal. Rounding the binary float instead turns
// 1.05 (stored as 1.0499999) into 1.
std::string OneDecimal(double amount, int exponent) {
    const double unit = std::pow(10.0, 3 * exponent - 1);  // one tenth of the suffix's unit
    return FromTenths(static_cast<int64_t>(std::floor(amount / unit + 0.5)));
}
} // namespace

std::string PrettyValue::Format(int64_t _number) {
    const int e = Exponent(static_cast<double>(_number));
    if (e == 0) return std::to_string(_number);
    // Whole tenths in integers: exact for every amount, however large.
    int64_t unit = 1;
    for (int i = 0; i < 3 * e - 1; ++i) unit *= 10;
    return FromTenths(_number / unit + (_number % unit >= unit / 2 ? 1 : 0)) + kSuffixes[e];
}

std::string PrettyValue::Format(float _number) {
    const int e = Exponent(_number);
    if (e > 0) return OneDecimal(static_cast<double>(_number), e) + kSuffixes[e];
    // Whole numbers only, and nothing at all for zero.
    const double r = std::floor(static_cast<double>(_number) + 0.5);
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
