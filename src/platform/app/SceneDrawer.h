#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/app/DrawnTexts.h"
#include "platform/app/GlRenderer.h"
#include "platform/base/Handle.h"

struct ImFont;

namespace eng {

class Camera;
class MeshRenderer;
class Text;

// Draws the render data of the loaded scenes with every active camera, in depth order: lit
// primitives with fog, blob shadows, particles as sprites (not those on canvases: the UI drawer
// draws them with the widgets), line renderers as lines and world texts as camera-facing glyphs.
class SceneDrawer {
public:
    bool Init(std::string* error);
    void SetFont(ImFont* font) { m_Font = font; }
    // Into the current GL viewport of `width` × `height` pixels. World texts are left out where
    // they would fall on `covered` (what the canvases cover, viewport pixels from the top-left)
    // or on a nearer world text: screen panels and near captions stay readable.
    void Draw(int width, int height, const std::vector<ScreenRect>& covered = {});
    // See GlRenderer::SetDry: a dry Draw only measures what it would draw.
    void SetDry(bool dry) { m_Renderer.SetDry(dry); }
    PictureHash& picture() { return m_Renderer.picture(); }
    // The world texts the last Draw put on screen.
    const std::vector<DrawnText>& drawnTexts() const { return m_Drawn; }

private:
    void DrawWith(Camera& camera);
    void DrawRibbons();
    // World texts blend, so they are drawn with the see-through meshes, far to near: a text
    // behind a glass gate shows through it and one in front of it is not hidden by it.
    // Texts wholly off screen are left out.
    void CollectWorldTexts(Camera& camera, unsigned cullingMask, const glm::mat4& viewProj);
    struct WorldText {
        float key; // minus squared distance, far first
        const Text* text;
        float scale; // from font pixels to world units
        glm::vec2 size; // in font pixels
    };
    // Adds the text's glyphs (its drop shadow first) to those drawn at the next flush.
    void AddWorldText(const WorldText& text);
    // Drops the texts that would fall on the covered parts, on a nearer text or over the
    // picture's edge, and records the rest as drawn.
    void DropCoveredTexts(const glm::mat4& viewProj);
    bool ScreenRectOf(const WorldText& text, const glm::mat4& viewProj, ScreenRect& out) const;
    std::vector<ScreenRect> m_Covered;
    std::vector<DrawnText> m_Drawn;
    float m_ViewportWidth = 0;
    void FlushGlyphs();
    std::vector<WorldText> m_Texts;
    glm::vec3 m_TextRight{1, 0, 0}, m_TextUp{0, 1, 0}, m_TextForward{0, 0, 1}; // of this frame's camera
    ImFont* m_Font = nullptr;
    std::vector<MeshVertex> m_TextQuads;
    std::vector<ColoredVertex> m_Glyphs;
    struct Ribbon {
        unsigned mesh = 0;
        double length = -1; // of the spline it was built for
        size_t points = 0;
        float width = 0, thickness = 0, offset = 0, height = 0, step = 0;
        bool seen = false;
        Handle owner;
    };
    std::map<uint64_t, Ribbon> m_Ribbons;
    std::vector<MeshVertex> m_RibbonVerts;
    GlRenderer m_Renderer;
    std::vector<GlRenderer::Sprite> m_Sprites;
    std::vector<glm::vec3> m_Line;
    std::vector<GlRenderer::Shadow> m_Shadows;
    struct VisibleMesh {
        int pass;
        float key;
        MeshRenderer* renderer;
        glm::vec4 colour;
        Bounds bounds;
    };
    std::vector<VisibleMesh> m_Visible;
    // Opaque copies by primitive, by detail (full, coarse) and by winding (mirrored ones apart).
    using Batch = std::vector<GlRenderer::MeshInstance>;
    std::array<std::array<std::array<Batch, 2>, 2>, static_cast<size_t>(PrimitiveMesh::Quad) + 1> m_Batches;
    float m_ViewportHeight = 0;
};

} // namespace eng
