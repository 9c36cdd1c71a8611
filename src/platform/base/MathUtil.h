#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

// A half line: casts and finger rays.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Rotations follow the engine's convention: +x right, +y up, +z forward; Euler angles in
// degrees, applied z first, then x, then y.
glm::quat EulerToQuat(const glm::vec3& degrees);
// Euler angles in degrees, each in 0..360.
glm::vec3 QuatToEuler(const glm::quat& q);
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
float Repeat(float t, float length);
float DeltaAngle(float current, float target);
float MoveTowards(float current, float target, float maxDelta);
float InverseLerp(float a, float b, float v);

} // namespace eng
