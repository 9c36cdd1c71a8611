#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/DrawnTexts.h"

struct ImFont;
struct ImDrawList;

namespace eng {

class Canvas;
class GameObject;
class Image;
class ParticleSystem;
class Text;

// Draws the canvases (in sorting order, each in hierarchy order: images, texts and particle
// systems) through ImGui draw lists. Screen points are pixels of the game viewport, origin
// bottom-left.
class UiDrawer {
public:
    // Whether a particle system is drawn here, with the widgets, rather than in the 3D scene: a
    // canvas emitter, or any system under a screen-space canvas.
    static bool DrawsOnCanvas(const ParticleSystem& system);
    void SetFont(ImFont* font) { m_Font = font; }
    // `originX/Y`: the viewport's top-left corner in ImGui coordinates; `scale`: ImGui units per pixel.
    void Draw(float originX, float originY, float width, float height, float scale);
    // Of the last Draw, in viewport pixels: the texts drawn, and what the canvases cover (those
    // texts and every panel that is not mostly see-through), which world texts must keep clear of.
    const std::vector<DrawnText>& drawnTexts() const { return m_Drawn; }
    const std::vector<ScreenRect>& covered() const { return m_Covered; }

private:
    void DrawTree(GameObject* go, ImDrawList* dl);
    void DrawImage(const Image& image, ImDrawList* dl);
    void DrawText(const Text& text, ImDrawList* dl);
    void DrawParticles(const ParticleSystem& system, ImDrawList* dl);
    unsigned Texture(const std::string& path);

    ImFont* m_Font = nullptr;
    float m_X = 0, m_Y = 0, m_W = 1, m_H = 1, m_Scale = 1;
    std::map<std::string, unsigned> m_Textures;
    std::vector<Canvas*> m_Roots;
    std::vector<DrawnText> m_Drawn;
    std::vector<ScreenRect> m_Covered;
    // Opaque square panels with the number of texts drawn before them: a text wholly under a
    // later one is not seen, so it is not reported as drawn.
    std::vector<std::pair<size_t, ScreenRect>> m_Opaque;
    ScreenRect ToPixels(float x0, float y0, float x1, float y1) const;
};

} // namespace eng
