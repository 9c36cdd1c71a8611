/*
 * Generates positions, normals, triangle indices and bounds for the built-in primitive shapes and
 * caches the results. PrimitiveMeshData asks Build for a shape the first time it is wanted at a
 * given level of detail, and Build hands over to that shape's function. The sphere, the capsule
 * and the cylinder's wall are lists of rings turned into a surface by Revolve, while the cube and
 * the quad are put together with AddQuad.
 */
#include "platform/render/Mesh.h"

#include <array>
#include <cmath>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

// The corners must go round so that the cross product of b - a and c - a points along n; the other
// shapes here wind their triangles the same way.
void AddQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const auto base = static_cast<uint32_t>(m.positions.size());
    for (auto p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
    // Offsetting by base lets quads be appended to a mesh: the second one starts at 4 and adds 4,
    // 5, 6, 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

MeshData Cube() {
    MeshData m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f), u(0.0f), v(0.0f);
            n[axis] = s;
            // Taking the next two axes in cyclic order makes u cross v point along the positive
            // axis. The negative face therefore swaps two corners below to keep facing outwards.
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            const glm::vec3 c = n * h;
            if (s > 0) AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
            else AddQuad(m, c - u - v, c - u + v, c + u + v, c + u - v, n);
        }
    return m;
}

// A surface of revolution around y: rings of (radius, y, normal) from bottom to top.
struct Ring {
    float radius, y;
    glm::vec2 normal; // (radial, y)
};
// Each ring gets segments + 1 vertices, the last in the same place as the first, so the index
// arithmetic needs no wrap at the seam. Rings must run from bottom to top, or the triangles face
// inwards.
MeshData Revolve(const std::vector<Ring>& rings, int segments) {
    MeshData m;
    for (const Ring& r : rings)
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * s / segments;
            const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
            m.positions.push_back(dir * r.radius + glm::vec3(0, r.y, 0));
            m.normals.push_back(glm::normalize(dir * r.normal.x + glm::vec3(0, r.normal.y, 0) + glm::vec3(1e-9f)));
        }
    const uint32_t w = segments + 1;
    for (uint32_t i = 0; i + 1 < rings.size(); ++i)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // a and b are neighbours on the lower ring, c and d sit above them. With 24 segments,
            // i = 1 and s = 0 give 25, 26, 50 and 51.
            const uint32_t a = i * w + s, b = a + 1, c = a + w, d = c + 1;
            for (uint32_t k : {a, c, b, b, c, d}) m.indices.push_back(k);
        }
    return m;
}

MeshData Sphere(int segments) {
    std::vector<Ring> rings;
    // Half as many stacks as segments makes the steps equal both ways: 24 segments give 12 stacks
    // of 15 degrees. The first and last rings shrink to the poles but keep their full vertex
    // count.
    const int stacks = segments / 2;
    for (int i = 0; i <= stacks; ++i) {
        const float phi = -kPi / 2 + kPi * i / stacks;
        rings.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}});
    }
    return Revolve(rings, segments);
}

MeshData Cylinder(int segments) {
    MeshData m = Revolve({{0.5f, -1.0f, {1, 0}}, {0.5f, 1.0f, {1, 0}}}, segments);
    // Caps as fans.
    for (float s : {-1.0f, 1.0f}) {
        // The caps have their own rim vertices because their normals point up or down while the
        // wall's point sideways; sharing them would lose the sharp edge.
        const auto centre = static_cast<uint32_t>(m.positions.size());
        m.positions.push_back({0, s, 0});
        m.normals.push_back({0, s, 0});
        for (int k = 0; k <= segments; ++k) {
            const float a = 2.0f * kPi * k / segments;
            m.positions.push_back({0.5f * std::cos(a), s, 0.5f * std::sin(a)});
            m.normals.push_back({0, s, 0});
        }
        for (uint32_t k = 0; k < static_cast<uint32_t>(segments); ++k) {
            const uint32_t a = centre + 1 + k, b = a + 1;
            // Angles run from +x towards +z, so the top cap needs the reverse order to face up.
            if (s > 0)
                for (uint32_t i : {centre, b, a}) m.indices.push_back(i);
            else
                for (uint32_t i : {centre, a, b}) m.indices.push_back(i);
        }
    }
    return m;
}

MeshData Capsule(int segments) {
    std::vector<Ring> rings;
    // Needs at least 4 segments, as fewer give zero here and a division by zero below.
    const int half = segments / 4;
    for (int i = 0; i <= half; ++i) { // bottom cap
        const float phi = -kPi / 2 + (kPi / 2) * i / half;
        rings.push_back({0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}});
    }
    // Both loops include the equator, once at y = -0.5 and once at 0.5, and the band between those
    // two rings forms the straight middle. The whole shape is 2 units tall.
    for (int i = 0; i <= half; ++i) { // top cap
        const float phi = (kPi / 2) * i / half;
        rings.push_back({0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}});
    }
    return Revolve(rings, segments);
}

MeshData Plane() {
    MeshData m;
    const int n = 10;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            m.positions.push_back({x - 5.0f, 0.0f, z - 5.0f});
            m.normals.push_back({0, 1, 0});
        }
    for (uint32_t z = 0; z < n; ++z)
        for (uint32_t x = 0; x < n; ++x) {
            // A row holds n + 1 = 11 vertices, so adding n + 1 reaches the next row in z.
            const uint32_t a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            for (uint32_t k : {a, c, b, b, c, d}) m.indices.push_back(k);
        }
    return m;
}

MeshData Quad() {
    MeshData m;
    // Faces -z, towards a viewer who looks along +z.
    AddQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
    return m;
}

// Round primitives go round in 24 facets, or 12 when coarse.
MeshData Build(PrimitiveMesh kind, bool coarse) {
    // Both counts are multiples of 4, which Capsule relies on to split a quarter turn into whole
    // steps.
    const int segments = coarse ? 12 : 24;
    MeshData m;
    switch (kind) {
    case PrimitiveMesh::Cube: m = Cube(); break;
    case PrimitiveMesh::Sphere: m = Sphere(segments); break;
    case PrimitiveMesh::Cylinder: m = Cylinder(segments); break;
    case PrimitiveMesh::Capsule: m = Capsule(segments); break;
    case PrimitiveMesh::Plane: m = Plane(); break;
    case PrimitiveMesh::Quad: m = Quad(); break;
    case PrimitiveMesh::None: break;
    }
    if (!m.positions.empty()) {
        // Starts from a real vertex and not from zero, so the box would fit a shape that does not
        // contain the origin. A mesh without vertices keeps its default bounds.
        m.bounds.min = m.bounds.max = m.positions.front();
        for (auto& p : m.positions) {
            m.bounds.min = glm::min(m.bounds.min, p);
            m.bounds.max = glm::max(m.bounds.max, p);
        }
    }
    return m;
}

} // namespace

const MeshData& PrimitiveMeshData(PrimitiveMesh kind, bool coarse) {
    static std::array<std::array<MeshData, 7>, 2> cache;
    // A separate flag is needed because None builds an empty mesh, which looks the same as one not
    // built yet.
    static std::array<std::array<bool, 7>, 2> built{};
    const auto i = static_cast<size_t>(kind);
    const size_t c = coarse ? 1 : 0;
    if (i >= cache[c].size()) return cache[c][0];
    if (!built[c][i]) {
        cache[c][i] = Build(kind, coarse);
        built[c][i] = true;
    }
    // The arrays never change size, so callers may keep the reference.
    return cache[c][i];
}

} // namespace eng
