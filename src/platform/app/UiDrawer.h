#pragma once
#include <map>
#include <string>
#include <vector>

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
};

} // namespace eng
