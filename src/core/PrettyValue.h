#pragma once
#include <cstdint>
#include <string>

namespace Vantorix::Core::Data {

// A coin amount with its short text: 1500 -> "1.5K".
class PrettyValue {
public:
    int64_t m_LongValue = 0;

    PrettyValue() = default;
    explicit PrettyValue(int64_t _value) : m_LongValue(_value) {}

    std::string m_PrettyValue() const;
    float m_Value() const;
    std::string m_Prefix() const;

    // Short number texts with the suffixes "", K, M, B, T, Q, at most one decimal, rounded half
    // up; what rounds to 1000 of a unit shows as 1 of the next ("1M", not "1000K"). Amounts past
    // the table throw std::out_of_range.
    static std::string Format(int64_t _number);
    static std::string Format(float _number);
    // A coin amount as every wallet, price and reward label shows it: the short text, or plain
    // digits. Never throws: an amount past the table keeps its last suffix ("9223.4Q").
    static std::string CoinText(int64_t _amount, bool _short);
};

} // namespace Vantorix::Core::Data

namespace Vantorix::Custom::Utilities {

class CustomUtilities {
public:
    static Vantorix::Core::Data::PrettyValue PrettyValue(int64_t _number) { return Vantorix::Core::Data::PrettyValue(_number); }
};

} // namespace Vantorix::Custom::Utilities
