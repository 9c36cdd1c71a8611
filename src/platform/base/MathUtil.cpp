/*
 * Converts between Euler angles, axis turns and quaternions, and adds small helpers for wrapping,
 * stepping and interpolating numbers. The functions keep no state. EulerToQuat and QuatToEuler
 * share one rotation order and must change together.
 */
#include "platform/base/MathUtil.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

// The axis may have any length except zero, as it is normalised here.
glm::quat AngleAxis(float degrees, const glm::vec3& axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

glm::quat EulerToQuat(const glm::vec3& d) { return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1}); }

// floor makes negatives wrap upward: Repeat(-30, 360) is -30 + 360 = 330. The clamp absorbs
// rounding at the ends; length must be positive.
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }

glm::vec3 QuatToEuler(const glm::quat& qIn) {
    const glm::quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; R = Ry * Rx * Rz.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    // The clamp keeps rounding from pushing the sine past 1, where asin gives NaN.
    float x = std::asin(sinX);
    float y, z;
    // The limit lies about 0.8 degrees from straight up or down, where y and z turn about nearly
    // the same axis.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole remaining turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg(glm::degrees(x), glm::degrees(y), glm::degrees(z));
    for (int i = 0; i < 3; ++i) {
        deg[i] = Repeat(deg[i], 360.0f);
        // A tiny negative angle wraps to almost 360, so it is folded back to 0.
        if (deg[i] >= 359.9999f) deg[i] = 0.0f;
    }
    return deg;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::length(forward) < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    // Forward is parallel to up here, so another helper axis is tried; +x serves when that one is
    // parallel too.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

// The shortest signed turn: from 350 to 10 gives 20, from 10 to 350 gives 340 - 360 = -20.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself prevents overshoot and lands on it exactly.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero. Reversed ends work: (10, 0, 2.5) gives 0.75.
    if (a == b) return 0.0f;
    return std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

} // namespace eng
