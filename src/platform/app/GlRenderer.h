#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

namespace eng {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// Flat-coloured, lit drawing with distance fog: primitives, lines, camera-facing sprites,
// blob shadows and caller-built triangle lists. Meshes are uploaded once; streamed geometry
// reuses one buffer that only grows.
class GlRenderer {
public:
    struct Light {
        glm::vec3 direction{0, -1, 0};  // the way the light travels
        glm::vec3 color{1, 1, 1};
    };
    struct Frame {
        glm::mat4 view{1}, projection{1};
        glm::vec3 cameraPosition{0};
        glm::vec3 ambient{0.4f};
        bool fog = false;
        glm::vec3 fogColor{0.7f, 0.85f, 1.0f};
        float fogStart = 30, fogEnd = 120;
        std::array<Light, 4> lights{};
        int lightCount = 0;
    };
    struct Sprite {
        glm::vec3 position;
        float size;
        glm::vec4 color;
    };

    ~GlRenderer();
    bool Init(std::string* error);
    void Begin(const Frame& frame);
    void DrawMesh(PrimitiveMesh kind, const glm::mat4& model, const glm::vec4& color);
    struct MeshInstance {
        glm::mat4 model;
        glm::vec4 color;
    };
    // Many copies of one primitive in one draw call, in the given order.
    void DrawMeshes(PrimitiveMesh kind, const std::vector<MeshInstance>& instances);
    struct Shadow {
        glm::vec3 groundPoint;
        float radius;
    };
    // A sky behind everything: `bottom` up to the horizon (its height on screen, -1 foot to 1
    // head), then blending to `top` at the head of the screen.
    void DrawSky(const glm::vec3& top, const glm::vec3& bottom, float horizon);
    // All blob shadows of a frame in one draw.
    void DrawShadows(const std::vector<Shadow>& shadows);
    // Glyph quads in world space; each vertex's normal.xy holds its place in the font texture.
    void DrawGlyphs(const std::vector<MeshVertex>& vertices, unsigned texture, const glm::vec4& color);
    void DrawLines(const std::vector<glm::vec3>& points, const glm::vec4& color, bool strip = true);
    void DrawSprites(const std::vector<Sprite>& sprites);
    void DrawTriangles(const std::vector<MeshVertex>& vertices, const glm::mat4& model, const glm::vec4& color, bool lit = true);
    void End();

    // A mesh kept on the GPU until released; for geometry that is built once (track ribbons).
    unsigned CreateStaticMesh(const std::vector<MeshVertex>& vertices);
    void ReleaseStaticMesh(unsigned id);
    void DrawStaticMesh(unsigned id, const glm::mat4& model, const glm::vec4& color);

private:
    void Stream(const MeshVertex* v, size_t count);
    void SetMode(int mode, const glm::mat4& model, const glm::vec4& color);

    unsigned m_Program = 0;
    unsigned m_Vao = 0;
    static constexpr size_t kMeshKinds = static_cast<size_t>(PrimitiveMesh::Quad) + 1;
    std::array<unsigned, kMeshKinds> m_MeshVbo{};
    std::array<unsigned, kMeshKinds> m_MeshEbo{};
    std::array<int, kMeshKinds> m_MeshCount{};
    unsigned m_StreamVbo = 0;
    unsigned m_InstanceVbo = 0;
    size_t m_InstanceCapacity = 0;
    size_t m_StreamCapacity = 0;
    std::vector<MeshVertex> m_Scratch;
    glm::mat4 m_View{1};
    glm::mat4 m_ViewProj{1};
    int m_uModel = -1, m_uViewProj = -1, m_uColor = -1, m_uMode = -1, m_uCam = -1, m_uAmbient = -1, m_uFog = -1,
        m_uFogColor = -1, m_uFogRange = -1, m_uLightDir = -1, m_uLightColor = -1, m_uLightCount = -1, m_uInstanced = -1, m_uTexture = -1;
    bool m_Ready = false;
    struct StaticMesh {
        unsigned vbo = 0;
        int count = 0;
    };
    std::vector<StaticMesh> m_Static;
};

} // namespace eng
