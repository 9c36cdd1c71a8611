#pragma once
#include <string>

struct ImFontAtlas;

namespace eng {

// The UI font atlas on the GPU as a single alpha channel, read as white with that alpha. Once it
// is uploaded the atlas's pixels in main memory are freed: nothing reads them back, and the large
// game font's atlas is megabytes (four times that as RGBA).
class FontAtlasTexture {
public:
    FontAtlasTexture() = default;
    FontAtlasTexture(const FontAtlasTexture&) = delete;
    FontAtlasTexture& operator=(const FontAtlasTexture&) = delete;
    ~FontAtlasTexture() { Release(); }

    // With the GL context current; leaves no texture bound. A second call uploads nothing more.
    bool Upload(ImFontAtlas& atlas, std::string* error);
    // While the GL context is still current.
    void Release();
    unsigned id() const { return m_Texture; }

private:
    unsigned m_Texture = 0;
};

} // namespace eng
