#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace eng {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

enum class PrimitiveKind { Box, Sphere, Cylinder, Capsule, Plane, Quad, Count };

// Unit-sized primitives centred on the origin: a 1×1×1 box, a sphere of diameter 1, a cylinder
// and a capsule of diameter 1 and height 2, a 10×10 plane facing up, a 1×1 quad facing -z.
std::vector<MeshVertex> BuildPrimitive(PrimitiveKind kind);

} // namespace eng
