#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/assets/Asset.h"

namespace eng {

// An image for widgets. m_Texture is a PNG path relative to the assets folder (or absolute).
// A file that is missing or unreadable gives one warning and a plain white 1 x 1 image.
class Sprite : public Asset {
public:
    std::string m_Texture;
    float m_PixelsPerUnit = 100.0f;
    glm::vec4 m_Border{0.0f}; // left, bottom, right, top in pixels, for sliced images

    template <class V>
    void Fields(V& v) {
        v("m_Texture", m_Texture);
        v("m_PixelsPerUnit", m_PixelsPerUnit);
        v("m_Border", m_Border);
    }
    void OnLoaded() override { Reload(); }

    // Reads the image size again from m_Texture.
    bool Reload();
    bool loaded() const { return m_Loaded; }
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    glm::vec2 size() const { return {static_cast<float>(m_Width), static_cast<float>(m_Height)}; }
    const std::string& resolvedPath() const { return m_Resolved; }

    // Width and height from a PNG header; false when the file is not a readable PNG.
    static bool ReadPngSize(const std::string& path, int& width, int& height);

private:
    bool m_Loaded = false;
    int m_Width = 1, m_Height = 1;
    std::string m_Resolved;
};

} // namespace eng
