#pragma once
#include <string>
#include <vector>

#include "platform/app/GlRenderer.h"

namespace eng {

class Camera;

// Draws the render data of the loaded scenes with every active camera, in depth order: lit
// primitives with fog, blob shadows, particles as sprites and line renderers as lines.
class SceneDrawer {
public:
    bool Init(std::string* error);
    // Into the current GL viewport of `width` × `height` pixels.
    void Draw(int width, int height);

private:
    void DrawWith(Camera& camera);
    GlRenderer m_Renderer;
    std::vector<GlRenderer::Sprite> m_Sprites;
    std::vector<glm::vec3> m_Line;
};

} // namespace eng
