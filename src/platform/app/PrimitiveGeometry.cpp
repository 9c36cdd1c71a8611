/*
 * Builds primitive shapes as plain triangle lists without indices, so a corner shared by several
 * triangles is stored again for each. BuildPrimitive starts an empty list and passes it to one
 * helper, which appends to it. Box, plane and quad faces come from Quad with one flat normal each,
 * while curved sides come from Lathe, which turns a profile around the y axis. Sphere makes that
 * profile for both the ball and the capsule.
 */
#include "platform/app/PrimitiveGeometry.h"

#include <cmath>

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;

// Splits the face into a-b-c and a-c-d, so the corners must follow one another around its edge.
// The normal is stored as given, not derived from the corners.
void Quad(std::vector<MeshVertex>& v, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    v.push_back({a, n});
    v.push_back({b, n});
    v.push_back({c, n});
    v.push_back({a, n});
    v.push_back({c, n});
    v.push_back({d, n});
}

void Box(std::vector<MeshVertex>& v) {
    const float h = 0.5f;
    Quad(v, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    Quad(v, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    Quad(v, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    Quad(v, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    Quad(v, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    Quad(v, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
}

// A surface of revolution around y from a profile of (radius, y, normal) points.
void Lathe(std::vector<MeshVertex>& v, const std::vector<glm::vec3>& profile, const std::vector<glm::vec2>& normals, int segments) {
    // The profile must run from bottom to top for the triangles to wind counter-clockwise seen
    // from outside. Each point takes its normal from the same index in `normals`; its own z is not
    // read.
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int s = 0; s < segments; ++s) {
            const float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
            auto at = [&](size_t k, float a) {
                return glm::vec3(profile[k].x * std::cos(a), profile[k].y, profile[k].x * std::sin(a));
            };
            auto nr = [&](size_t k, float a) {
                return glm::normalize(glm::vec3(normals[k].x * std::cos(a), normals[k].y, normals[k].x * std::sin(a)));
            };
            MeshVertex p00{at(i, a0), nr(i, a0)}, p01{at(i, a1), nr(i, a1)};
            MeshVertex p10{at(i + 1, a0), nr(i + 1, a0)}, p11{at(i + 1, a1), nr(i + 1, a1)};
            v.push_back(p00);
            v.push_back(p11);
            v.push_back(p01);
            v.push_back(p00);
            v.push_back(p10);
            v.push_back(p11);
        }
    }
}

void Sphere(std::vector<MeshVertex>& v, float radius, float yOffsetTop, float yOffsetBottom, int rings, int segments) {
    std::vector<glm::vec3> prof;
    std::vector<glm::vec2> nor;
    for (int r = 0; r <= rings; ++r) {
        // Runs from -90 to 90 degrees: 16 rings give 17 points, and with 24 segments a ball has 16
        // * 24 * 6 = 2304 vertices.
        const float t = -kPi / 2 + kPi * r / rings;
        const float y = std::sin(t) * radius + (t > 0 ? yOffsetTop : (t < 0 ? yOffsetBottom : 0));
        prof.push_back({std::cos(t) * radius, y, 0});
        nor.push_back({std::cos(t), std::sin(t)});
        // For the capsule the middle ring lies at y = 0, where t is 0; this extra ring at y = 0.5
        // keeps the full radius up to the start of the upper dome.
        if (r == rings / 2 && yOffsetTop != yOffsetBottom) {
            prof.push_back({radius, yOffsetTop, 0});
            nor.push_back({1, 0});
        }
    }
    Lathe(v, prof, nor, segments);
}

void Cylinder(std::vector<MeshVertex>& v) {
    const int seg = 24;
    Lathe(v, {{0.5f, -1, 0}, {0.5f, 1, 0}}, {{1, 0}, {1, 0}}, seg);
    for (int s = 0; s < seg; ++s) {
        const float a0 = 2 * kPi * s / seg, a1 = 2 * kPi * (s + 1) / seg;
        glm::vec3 p0(0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)), p1(0.5f * std::cos(a1), 0, 0.5f * std::sin(a1));
        // The caps repeat the rim points with vertical normals, which keeps the edge sharp in
        // lighting. The bottom takes p0 and p1 in the opposite order so that it faces down.
        v.push_back({{0, 1, 0}, {0, 1, 0}});
        v.push_back({p1 + glm::vec3(0, 1, 0), {0, 1, 0}});
        v.push_back({p0 + glm::vec3(0, 1, 0), {0, 1, 0}});
        v.push_back({{0, -1, 0}, {0, -1, 0}});
        v.push_back({p0 - glm::vec3(0, 1, 0), {0, -1, 0}});
        v.push_back({p1 - glm::vec3(0, 1, 0), {0, -1, 0}});
    }
}
} // namespace

std::vector<MeshVertex> BuildPrimitive(PrimitiveKind kind) {
    std::vector<MeshVertex> v;
    switch (kind) {
        case PrimitiveKind::Box: Box(v); break;
        case PrimitiveKind::Sphere: Sphere(v, 0.5f, 0, 0, 16, 24); break;
        case PrimitiveKind::Cylinder: Cylinder(v); break;
        case PrimitiveKind::Capsule: Sphere(v, 0.5f, 0.5f, -0.5f, 16, 24); break;
        case PrimitiveKind::Plane: Quad(v, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 0, -5}, {0, 1, 0}); break;
        case PrimitiveKind::Quad: Quad(v, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1}); break;
        case PrimitiveKind::Count: break;
    }
    return v;
}

} // namespace eng
