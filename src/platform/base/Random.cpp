/*
 * Produces all random numbers from one shared 256-bit state that Next advances. Floats take the
 * top 24 bits of a draw, while integers and grid points go through Below, which may draw several
 * times. A replayed sequence therefore needs the same calls with the same arguments in the same
 * order, not just the same seed.
 */
#include "platform/base/Random.h"

#include "platform/base/Log.h"

#include <cmath>

namespace eng {

namespace {

// Moves x on in place, so repeated calls walk along one stream. The unsigned wrap-around is
// intended.
constexpr std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr Random::StateType StateFromSeed(std::uint64_t seed) {
    Random::StateType s{};
    // The four counter values differ and the mixing is one to one, so at most one word can be
    // zero. Any seed, 0 included, thus gives a usable state.
    for (auto& word : s) word = SplitMix64(seed);
    return s;
}

// k must be 1 to 63, since shifting a 64-bit value by 64 is undefined.
constexpr std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Computed at compile time, so static initialisers in other files can already draw numbers.
Random::StateType g_state = StateFromSeed(0);

std::uint64_t Next() {
    auto& s = g_state;
    // The result and t both need s[1] as it was before the update. The steps below read words
    // changed by earlier ones, so reordering them changes the sequence.
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

// Unbiased integer in [0, span) by rejection; span > 0.
std::uint64_t Below(std::uint64_t span) {
    // The subtraction wraps, making this 2^64 mod span. Dropping the draws below it leaves a whole
    // multiple of span. With 4-bit numbers and span 6, the threshold is 16 mod 6 = 4, and the 12
    // values 4 to 15 hit each remainder twice.
    const std::uint64_t threshold = (0 - span) % span;
    for (;;) {
        const std::uint64_t r = Next();
        if (r >= threshold) return r % span;
    }
}

// Integer in [-kScale, kScale]; points are picked on this exact grid so the inside test is
// done in integers and cannot differ between platforms.
constexpr std::int64_t kScale = std::int64_t{1} << 23;
std::int64_t GridCoordinate() { return static_cast<std::int64_t>(Below(2 * kScale + 1)) - kScale; }

} // namespace

void Random::Seed(std::uint64_t seed) { g_state = StateFromSeed(seed); }

float Random::Value() {
    // 24 bits fit a float exactly; dividing by the largest value makes 1 reachable.
    const auto k = static_cast<std::uint32_t>(Next() >> 40);
    return static_cast<float>(k) / 16777215.0f;
}

int Random::Range(int a, int b) {
    // Below needs a span above 0. Equal bounds also use up no draw.
    if (a == b) return a;
    if (a < b) {
        // Widened first because the difference can overflow int. Range(2, 5) has span 3 and
        // offsets 0 to 2, giving 2, 3 or 4.
        const auto span = static_cast<std::uint64_t>(std::int64_t{b} - a);
        return static_cast<int>(a + static_cast<std::int64_t>(Below(span)));
    }
    // The mirror case: Range(5, 2) subtracts offsets 0 to 2, giving 5, 4 or 3.
    const auto span = static_cast<std::uint64_t>(std::int64_t{a} - b);
    return static_cast<int>(a - static_cast<std::int64_t>(Below(span)));
}

float Random::Range(float a, float b) {
    if (!std::isfinite(a) || !std::isfinite(b)) {
        Log::Error("Random::Range: the float bounds must be finite numbers");
        // Returns without drawing, so a refused call leaves the sequence where it was.
        return std::isfinite(a) ? a : 0.0f;
    }
    const auto k = static_cast<std::uint32_t>(Next() >> 40);
    // The two extreme draws return the bounds themselves, so both ends are hit exactly, without
    // rounding.
    if (k == 0) return a;
    if (k == 16777215u) return b;
    const double t = static_cast<double>(k) / 16777215.0;
    // Worked out in double because the width may not fit a float: -3e38 to 3e38 spans 6e38.
    const double value = static_cast<double>(a) + (static_cast<double>(b) - a) * t;
    const float lo = std::fmin(a, b);
    const float hi = std::fmax(a, b);
    // Rounding to float must not step outside the range.
    return std::fmin(std::fmax(static_cast<float>(value), lo), hi);
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        const std::int64_t x = GridCoordinate();
        const std::int64_t y = GridCoordinate();
        // Points in the corners of the square are redrawn, not pulled inward, which keeps the
        // density even. About 79 percent of the pairs pass.
        if (x * x + y * y <= kScale * kScale) {
            return {static_cast<float>(x) / kScale, static_cast<float>(y) / kScale};
        }
    }
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        const std::int64_t x = GridCoordinate();
        const std::int64_t y = GridCoordinate();
        const std::int64_t z = GridCoordinate();
        // About 52 percent of the triples pass, so roughly two tries are needed on average.
        if (x * x + y * y + z * z <= kScale * kScale) {
            return {static_cast<float>(x) / kScale, static_cast<float>(y) / kScale, static_cast<float>(z) / kScale};
        }
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        const std::int64_t x = GridCoordinate();
        const std::int64_t y = GridCoordinate();
        const std::int64_t z = GridCoordinate();
        const std::int64_t lengthSquared = x * x + y * y + z * z;
        // Points too near the centre give a poor direction; the rest project evenly.
        if (lengthSquared > kScale * kScale || lengthSquared < (kScale / 1024) * (kScale / 1024)) {
            continue;
        }
        // The inner limit is 8192 grid steps, 1/1024 of the radius, so the divisor cannot be zero.
        const double length = std::sqrt(static_cast<double>(lengthSquared));
        return {static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length)};
    }
}

// Returns a copy, which later draws do not alter.
Random::StateType Random::State() { return g_state; }

bool Random::SetState(const StateType& state) {
    if (state[0] == 0 && state[1] == 0 && state[2] == 0 && state[3] == 0) {
        Log::Error("Random::SetState: the all-zero state is invalid; the generator is unchanged");
        return false;
    }
    g_state = state;
    return true;
}

} // namespace eng
