#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/app/PictureHash.h"
#include "platform/render/Mesh.h"

namespace eng {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// A vertex of geometry drawn many pieces to a call, each piece in its own colour.
struct ColoredVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
};

// Flat-coloured, lit drawing with distance fog: primitives, lines, camera-facing sprites,
// blob shadows and caller-built triangle lists. Meshes are uploaded once; streamed geometry
// reuses one buffer that only grows. Each kind of drawing has a shader program of its own, so a
// software rasteriser runs only the work that kind needs for each pixel.
class GlRenderer {
public:
    struct Light {
        glm::vec3 direction{0, -1, 0}; // the way the light travels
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
    // A dry frame does no drawing: each call only adds its inputs to picture(), so the window can
    // tell a still screen from a changed one before it pays for the pixels.
    void SetDry(bool dry) { m_Dry = dry; }
    bool dry() const { return m_Dry; }
    PictureHash& picture() { return m_Picture; }
    void Begin(const Frame& frame);
    void DrawMesh(PrimitiveMesh kind, const glm::mat4& model, const glm::vec4& color);
    struct MeshInstance {
        glm::mat4 model;
        glm::vec4 color;
    };
    // Many copies of one primitive in one draw call, in the given order. Opaque copies of a closed
    // primitive show only their outsides, so their back faces are skipped; `mirrored` copies (an
    // odd number of negative scales) wind the other way; `coarse` ones use the primitive's coarse
    // mesh.
    void DrawMeshes(PrimitiveMesh kind, const std::vector<MeshInstance>& instances, bool opaque = false, bool mirrored = false,
                    bool coarse = false);
    struct Shadow {
        glm::vec3 groundPoint;
        float radius;
    };
    // A sky behind everything: `bottom` up to the horizon (its height on screen, -1 foot to 1
    // head), then blending to `top` at the head of the screen.
    void DrawSky(const glm::vec3& top, const glm::vec3& bottom, float horizon);
    // All blob shadows of a frame in one draw.
    void DrawShadows(const std::vector<Shadow>& shadows);
    // Glyph quads in world space, drawn in the given order; each vertex's normal.xy holds its
    // place in the font texture, whose alpha shapes the glyph.
    void DrawGlyphs(const std::vector<ColoredVertex>& vertices, unsigned texture);
    void DrawLines(const std::vector<glm::vec3>& points, const glm::vec4& color, bool strip = true);
    void DrawSprites(const std::vector<Sprite>& sprites);
    void DrawTriangles(const std::vector<MeshVertex>& vertices, const glm::mat4& model, const glm::vec4& color, bool lit = true);
    void End();

    // A mesh kept on the GPU until released; for geometry that is built once (track ribbons).
    unsigned CreateStaticMesh(const std::vector<MeshVertex>& vertices);
    void ReleaseStaticMesh(unsigned id);
    void DrawStaticMesh(unsigned id, const glm::mat4& model, const glm::vec4& color);

private:
    enum Mode { kLit, kFlat, kShadow, kSprite, kGlyph, kSky, kModes };
    struct Program {
        unsigned id = 0;
        int model = -1, viewProj = -1, color = -1, instanced = -1, cam = -1, ambient = -1, fogColor = -1, fogRange = -1, lightDir = -1,
            lightColor = -1, texture = -1;
    };
    void Stream(const void* data, size_t bytes, bool colored);
    void Use(Mode mode);
    void SetMode(Mode mode, const glm::mat4& model, const glm::vec4& color);

    std::array<Program, kModes> m_Programs{};
    int m_Current = -1;
    unsigned m_Vao = 0;
    static constexpr size_t kMeshKinds = static_cast<size_t>(PrimitiveMesh::Quad) + 1;
    // Full meshes, then the coarse ones.
    std::array<unsigned, 2 * kMeshKinds> m_MeshVbo{};
    std::array<unsigned, 2 * kMeshKinds> m_MeshEbo{};
    std::array<int, 2 * kMeshKinds> m_MeshCount{};
    unsigned m_StreamVbo = 0;
    unsigned m_InstanceVbo = 0;
    size_t m_InstanceCapacity = 0;
    size_t m_StreamCapacity = 0;
    std::vector<MeshVertex> m_Scratch;
    std::vector<ColoredVertex> m_ColoredScratch;
    glm::mat4 m_View{1};
    glm::mat4 m_ViewProj{1};
    bool m_MirroredView = false;
    bool m_Ready = false;
    bool m_Dry = false;
    PictureHash m_Picture;
    unsigned m_StaticMade = 0; // a new mesh may take an old id: the picture tells them apart
    struct StaticMesh {
        unsigned vbo = 0;
        int count = 0;
    };
    std::vector<StaticMesh> m_Static;
};

} // namespace eng
