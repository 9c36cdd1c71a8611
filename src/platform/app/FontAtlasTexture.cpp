#include "platform/app/FontAtlasTexture.h"
#include "platform/app/GlTexture.h"

#include "platform/app/GlApi.h"
#include <imgui.h>

namespace eng {

bool FontAtlasTexture::Upload(ImFontAtlas& atlas, std::string* error) {
    if (m_Texture) return true;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
#ifdef __EMSCRIPTEN__
    // WebGL2 has no texture swizzle: the atlas goes up as the RGBA one, white with coverage as alpha.
    atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
#else
    atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
#endif
    if (!pixels || w <= 0 || h <= 0) {
        if (error) *error = "the font atlas could not be built";
        return false;
    }
#ifdef __EMSCRIPTEN__
    m_Texture = CreateGlTexture(GL_RGBA8, w, h, GL_RGBA, pixels);
#else
    m_Texture = CreateGlTexture(GL_R8, w, h, GL_RED, pixels);
#endif
    if (!m_Texture) {
        if (error) *error = "no texture for the font atlas";
        return false;
    }
#ifndef __EMSCRIPTEN__
    // Sampled as the RGBA atlas would be: white, with the glyph's coverage as alpha.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
    glBindTexture(GL_TEXTURE_2D, 0);
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(m_Texture)));
    atlas.ClearTexData(); // glyph places and sizes stay; only the pixels go
    return true;
}

void FontAtlasTexture::Release() {
    if (!m_Texture) return;
    glDeleteTextures(1, &m_Texture);
    m_Texture = 0;
}

} // namespace eng
