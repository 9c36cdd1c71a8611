#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/serialize/EnumInfo.h"

namespace eng {

enum class PrimitiveMesh { None, Cube, Sphere, Cylinder, Capsule, Plane, Quad };
ENG_ENUM_NAMES(PrimitiveMesh, None, Cube, Sphere, Cylinder, Capsule, Plane, Quad)

struct Bounds {
    glm::vec3 min{0.0f}, max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

// Triangles with per-vertex normals, in the primitive's own space. Sizes: cube 1, sphere
// diameter 1, cylinder and capsule 2 high with radius 0.5 (along y), plane 10 x 10 on x-z
// facing +y, quad 1 x 1 on x-y facing -z (toward a camera that looks along +z).
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<uint32_t> indices;
    Bounds bounds;
};

// Built once per kind and kept. A coarse round primitive has half the facets around (same
// size and bounds), for copies drawn so small that the difference is under a pixel.
const MeshData& PrimitiveMeshData(PrimitiveMesh kind, bool coarse = false);

} // namespace eng
