#pragma once
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {

// The one shared random generator of the game. It is xoshiro256** seeded through splitmix64
// and uses no standard distributions, so a seed gives the same sequence on every platform.
// Before any Seed call it behaves as if seeded with 0.
class Random {
public:
    using StateType = std::array<std::uint64_t, 4>;

    static void Seed(std::uint64_t seed);

    // Uniform in [0, 1], both ends included.
    static float Value();

    // Half-open: a value in [a, b). When b == a it returns a. When b < a the range runs from a
    // downward and is still open at b: a value in (b, a].
    static int Range(int a, int b);

    // Uniform between a and b with both ends included, whichever is larger.
    static float Range(float a, float b);

    // A point in or on the unit disc / ball, and a point on the unit sphere.
    static glm::vec2 InsideUnitCircle();
    static glm::vec3 InsideUnitSphere();
    static glm::vec3 OnUnitSphere();

    // Save and restore the generator, e.g. to replay a level. An all-zero state would make the
    // generator return zeros forever, so SetState refuses it (logs an error, returns false).
    static StateType State();
    static bool SetState(const StateType& state);
};

} // namespace eng
