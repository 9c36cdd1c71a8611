/*
 * Pins the shared random generator in two ways: exact values for known seeds and states, and
 * statistical bounds on ranges, unit values and points on shapes. The generator is static, so each
 * call moves one common sequence on, and a test seeds or sets the state before relying on its
 * draws. Fixed seeds make the statistical tests repeatable: they give the same result on each run.
 * Refused input is checked through captured log errors.
 */
#include "platform/base/Random.h"
#include "CoreTestSupport.h"

#include <climits>
#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <set>

using eng::Random;

namespace {

// Takes n values from the shared sequence, leaving the generator n draws further on; callers
// compare two such runs exactly.
std::vector<float> Draw(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::Value());
    return out;
}

TEST(RandomTest, SeedingFollowsSplitMix64) {
    // Published splitmix64 outputs for seed 0 pin the seeding to the reference.
    Random::Seed(0);
    const Random::StateType expected = {0xE220A8397B1DCDAFull, 0x6E789E6AA1B965F4ull, 0x06C45D188009454Full, 0xF88BB8A8724C81ECull};
    EXPECT_EQ(Random::State(), expected);
}

TEST(RandomTest, GeneratorFollowsXoshiro256StarStar) {
    // Published outputs for the state {1, 2, 3, 4}; a power-of-two range keeps their low bits.
    const std::uint64_t expected[] = {11520ull,
                                      0ull,
                                      1509978240ull,
                                      1215971899390074240ull,
                                      1216172134540287360ull,
                                      607988272756665600ull,
                                      16172922978634559625ull,
                                      8476171486693032832ull};
    ASSERT_TRUE(Random::SetState({1, 2, 3, 4}));
    for (std::uint64_t r : expected) {
        // With a span of 2^30, reducing to the range equals keeping the low 30 bits: 1509978240
        // becomes 1509978240 - 1073741824 = 436236416. It also requires one generator step per
        // call, or later values would fall out of line.
        EXPECT_EQ(Random::Range(0, 1 << 30), static_cast<int>(r & ((1u << 30) - 1)));
    }
}

TEST(RandomTest, FixedSeedGivesFixedSequence) {
    // Recorded once; a change here breaks saved replays and runs shared across platforms.
    Random::Seed(0);
    // The calls share one sequence, so adding, removing or reordering a draw here shifts the
    // values expected after it. The float comparisons are exact on purpose.
    EXPECT_EQ(Random::Range(0, 1000000), 66420);
    EXPECT_EQ(Random::Range(-50, 50), 32);
    EXPECT_EQ(Random::Value(), 0.10301996f);
    EXPECT_EQ(Random::Range(-2.5f, 7.0f), 1.45759594f);
    const glm::vec2 c = Random::InsideUnitCircle();
    EXPECT_EQ(c, glm::vec2(0.684566498f, -0.177097321f));
    const glm::vec3 s = Random::OnUnitSphere();
    EXPECT_EQ(s, glm::vec3(-0.905225396f, 0.420703709f, 0.0597945787f));
}

TEST(RandomTest, SameSeedRepeatsAndOtherSeedsDiffer) {
    Random::Seed(12345);
    const auto first = Draw(32);
    Random::Seed(12345);
    EXPECT_EQ(Draw(32), first);
    Random::Seed(12346);
    EXPECT_NE(Draw(32), first);
}

TEST(RandomTest, StateRoundTripsAndZeroStateIsRefused) {
    Random::Seed(7);
    // Moves off the freshly seeded state, so the round trip is tried from the middle of a
    // sequence.
    Draw(5);
    const auto saved = Random::State();
    const auto after = Draw(16);
    ASSERT_TRUE(Random::SetState(saved));
    EXPECT_EQ(Draw(16), after);

    coretest::LogCapture capture;
    const auto before = Random::State();
    ::testing::internal::CaptureStderr();
    // From four zero words xoshiro256** would yield zeros for ever, so that state is rejected,
    // logged as an error, and the current state kept.
    EXPECT_FALSE(Random::SetState({0, 0, 0, 0}));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Random::State(), before);
    ASSERT_EQ(capture.Of(eng::LogKind::Error).size(), 1u);
    EXPECT_NE(capture.messages[0].text.find("Random::SetState"), std::string::npos);
}

struct IntRangeCase {
    int a, b;
    int lo, hi; // inclusive bounds of what may come out
};

// gtest finds this by argument-dependent lookup and prints the case as a call; without it a
// failure would show the struct's raw bytes.
void PrintTo(const IntRangeCase& c, std::ostream* os) { *os << "Range(" << c.a << ", " << c.b << ")"; }

class RandomIntRange : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRange, StaysInsideAndReachesBothEnds) {
    const auto c = GetParam();
    Random::Seed(99);
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
        const int v = Random::Range(c.a, c.b);
        ASSERT_GE(v, c.lo) << c.a << ".." << c.b;
        ASSERT_LE(v, c.hi) << c.a << ".." << c.b;
        seen.insert(v);
    }
    // Only narrow ranges are expected to hit both ends within 4000 draws. The subtraction is done
    // in long long because INT_MAX - INT_MIN does not fit an int.
    if (static_cast<long long>(c.hi) - c.lo < 100) {
        EXPECT_TRUE(seen.count(c.lo)) << c.a << ".." << c.b;
        EXPECT_TRUE(seen.count(c.hi)) << c.a << ".." << c.b;
    }
}

// Swapped bounds still exclude the second argument: Range(10, 0) gives 1 to 10, and Range(0, -4)
// gives -3 to 0. The INT_MIN and INT_MAX pairs have a width of 2^32 - 1, which overflows signed
// int arithmetic.
INSTANTIATE_TEST_SUITE_P(Cases, RandomIntRange,
                         ::testing::Values(IntRangeCase{0, 10, 0, 9}, // upper end excluded
                                           IntRangeCase{-3, -1, -3, -2}, IntRangeCase{5, 6, 5, 5},
                                           IntRangeCase{5, 5, 5, 5}, // empty range gives a
                                           IntRangeCase{10, 0, 1, 10}, // reversed: (b, a]
                                           IntRangeCase{0, -4, -3, 0}, IntRangeCase{INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
                                           IntRangeCase{INT_MAX, INT_MIN, INT_MIN + 1, INT_MAX}));

TEST(RandomTest, IntRangeIsEvenlySpread) {
    Random::Seed(3);
    constexpr int kBuckets = 7, kDraws = 70000;
    std::vector<int> counts(kBuckets);
    for (int i = 0; i < kDraws; ++i) ++counts[Random::Range(0, kBuckets)];
    // The expected count is 70000 / 7 = 10000 with a standard deviation of about 93, so 400 leaves
    // room for more than four deviations.
    for (int count : counts) EXPECT_NEAR(count, kDraws / kBuckets, 400);
}

TEST(RandomTest, FloatRangeIsInclusiveInEitherOrder) {
    // The awkward pairs matter most: 0.1 and 0.1000001 are only about a dozen floats apart, so
    // rounding could step past an end, and the width of -3e38 to 3e38 is 6e38, more than a float
    // can hold.
    const std::pair<float, float> ranges[] = {{0.0f, 1.0f}, {3.0f, -2.0f}, {0.1f, 0.1000001f}, {-3.0e38f, 3.0e38f}, {1.0e-30f, 1.0f}};
    Random::Seed(5);
    for (auto [a, b] : ranges) {
        const float lo = std::min(a, b), hi = std::max(a, b);
        for (int i = 0; i < 2000; ++i) {
            const float v = Random::Range(a, b);
            ASSERT_GE(v, lo) << a << ".." << b;
            ASSERT_LE(v, hi) << a << ".." << b;
        }
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, ValueCoversUnitInterval) {
    Random::Seed(11);
    float lo = 1.0f, hi = 0.0f;
    double sum = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
    }
    // Of 20000 even draws about 20 should fall below 0.001 and as many above 0.999, so both ends
    // are expected to be reached.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

// Refusal means one logged error per call and some finite result; which value comes back is left
// open.
TEST(RandomTest, NonFiniteFloatBoundsAreRefused) {
    coretest::LogCapture capture;
    ::testing::internal::CaptureStderr();
    const float v = Random::Range(0.0f, INFINITY);
    const float w = Random::Range(NAN, 1.0f);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_TRUE(std::isfinite(w));
    EXPECT_EQ(capture.Of(eng::LogKind::Error).size(), 2u);
}

TEST(RandomTest, PointsLieInOrOnTheUnitShapes) {
    Random::Seed(21);
    float maxCircle = 0, maxBall = 0;
    for (int i = 0; i < 5000; ++i) {
        const float circle = glm::length(Random::InsideUnitCircle());
        const float ball = glm::length(Random::InsideUnitSphere());
        const float sphere = glm::length(Random::OnUnitSphere());
        ASSERT_LE(circle, 1.0f);
        ASSERT_LE(ball, 1.0f);
        ASSERT_NEAR(sphere, 1.0f, 1e-6f);
        maxCircle = std::max(maxCircle, circle);
        maxBall = std::max(maxBall, ball);
    }
    // Spread over the whole disc and ball, not bunched near the centre.
    EXPECT_GT(maxCircle, 0.99f);
    // About 6% of a ball's volume lies beyond radius 0.98 (1 - 0.98^3), or some 290 of 5000
    // points.
    EXPECT_GT(maxBall, 0.98f);
}

TEST(RandomTest, SphereDirectionsAreBalanced) {
    Random::Seed(8);
    glm::dvec3 sum(0.0);
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) sum += glm::dvec3(Random::OnUnitSphere());
    // Evenly spread directions cancel out: the mean of 20000 unit vectors has a length near 1 /
    // sqrt(20000), about 0.007, well under the limit.
    EXPECT_LT(glm::length(sum / double(kDraws)), 0.03);
}

} // namespace
