#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/PrettyValue.h"

using Vantorix::Core::Data::PrettyValue;

namespace {
constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
constexpr int64_t kLeast = std::numeric_limits<int64_t>::min();
} // namespace

// Across each unit's boundary, what rounds to a thousand of one unit reads as one of the next;
// coin texts agree with the short form wherever it is defined and hold past the table too.
TEST(PrettyValueText, BoundariesRollOverToTheNextUnit) {
    const std::vector<std::pair<int64_t, std::string>> table = {
        {999, "999"},
        {1000, "1K"},
        {9999, "10K"},
        {999949, "999.9K"},
        {999950, "1M"},
        {999999, "1M"},
        {1000000, "1M"},
        {1049999, "1M"},
        {1050000, "1.1M"},
        {999949999, "999.9M"},
        {999999999, "1B"},
        {1000000000, "1B"},
        {999950000000, "1T"},
        {999950000000000, "1Q"},
        {999949999999999999, "999.9Q"},
        {999999999999999999, "1000Q"}, // no unit after the last
        {-1500, "-1500"},
        {-999950, "-999950"},
        {kLeast, "-9223372036854775808"},
    };
    for (const auto& [n, text] : table) {
        EXPECT_EQ(PrettyValue::Format(n), text) << n;
        EXPECT_EQ(PrettyValue::CoinText(n, true), text) << n;
        EXPECT_EQ(PrettyValue::CoinText(n, false), std::to_string(n));
    }
    EXPECT_EQ(PrettyValue(999950).m_Value(), 1.0f);
    EXPECT_EQ(PrettyValue(999950).m_Prefix(), "M");

    // The short form's table ends below 10^18; a coin text (a saturated wallet) keeps its last unit.
    EXPECT_THROW(PrettyValue::Format(kMost), std::out_of_range);
    EXPECT_EQ(PrettyValue::CoinText(kMost, true), "9223.4Q");
    EXPECT_EQ(PrettyValue::CoinText(1000000000000000000, true), "1000Q");
    EXPECT_EQ(PrettyValue::CoinText(kMost, false), "9223372036854775807");

    // Float amounts roll over the same way, the whole numbers below a thousand included.
    const std::vector<std::pair<float, std::string>> floats = {
        {999.4f, "999"}, {999.6f, "1K"}, {999950.0f, "1M"}, {1e9f, "1B"}, {-1500.0f, "-1500"}};
    for (const auto& [n, text] : floats) EXPECT_EQ(PrettyValue::Format(n), text) << n;
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e19f, 0.0001f})
        EXPECT_THROW(PrettyValue::Format(bad), std::out_of_range) << bad;
}
