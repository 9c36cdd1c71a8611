#include "core/PrettyValue.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Vantorix::Core::Data {

namespace {
const char* const kSuffixes[] = {"", "K", "M", "B", "T", "Q"};
constexpr int kLastExponent = 5;

int64_t PowerOfTen(int n) {
    int64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// The thousands exponent of a positive amount, exact for every 64-bit one (a float logarithm
// puts 999,999 at 6). Past the table: kLastExponent + 1.
int Exponent(int64_t number) {
    int e = 0;
    while (e <= kLastExponent && number / PowerOfTen(3 * e) >= 1000) ++e;
    return e;
}

// At most one decimal, no trailing ".0". `tenths` is the amount in tenths of its unit, already
// rounded.
std::string FromTenths(int64_t tenths) {
    const int64_t whole = tenths / 10, tenth = tenths % 10;
    return tenth == 0 ? std::to_string(whole) : std::to_string(whole) + "." + std::to_string(tenth);
}

// The amount in tenths of the unit of exponent e, rounded half up; exact in integers.
int64_t TenthsOf(int64_t number, int e) {
    const int64_t unit = PowerOfTen(3 * e - 1);
    return number / unit + (number % unit >= unit / 2 ? 1 : 0);
}

[[noreturn]] void OutsideTable() { throw std::out_of_range("short number: amount outside the suffix table"); }

// `capped`: amounts past the table keep its last suffix instead of throwing.
std::string Short(int64_t number, bool capped) {
    if (number < 1000) return std::to_string(number); // negatives too: no logarithm, no suffix
    int e = Exponent(number);
    if (e > kLastExponent) {
        if (!capped) OutsideTable();
        e = kLastExponent;
    }
    int64_t tenths = TenthsOf(number, e);
    // What rounds to a thousand of one unit is one of the next: 999,950 is "1M", not "1000K".
    if (tenths >= 10000 && e < kLastExponent) tenths = TenthsOf(number, ++e);
    return FromTenths(tenths) + kSuffixes[e];
}
} // namespace

std::string PrettyValue::Format(int64_t _number) { return Short(_number, false); }

std::string PrettyValue::Format(float _number) {
    if (!std::isfinite(_number)) OutsideTable();
    const double x = static_cast<double>(_number);
    if (x > 0 && x < 0.001) OutsideTable();
    // Whole numbers only below a thousand, and nothing at all for zero.
    if (x < 1000) {
        const double r = std::floor(x + 0.5);
        if (r < 1000) {
            if (r == 0) return "";
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.0f", r);
            return buf;
        }
    }
    // The decimal value rounded half up to one decimal: rounding the binary float instead turns
    // 1.05 (stored as 1.0499999) into 1.
    int e = 1;
    while (e <= kLastExponent && x >= std::pow(1000.0, e + 1)) ++e;
    if (e > kLastExponent) OutsideTable();
    auto tenths = [&] { return std::floor(x / std::pow(10.0, 3 * e - 1) + 0.5); };
    double t = tenths();
    if (t >= 10000 && e < kLastExponent) {
        ++e;
        t = tenths();
    }
    return FromTenths(static_cast<int64_t>(t)) + kSuffixes[e];
}

std::string PrettyValue::CoinText(int64_t _amount, bool _short) { return _short ? Short(_amount, true) : std::to_string(_amount); }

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
