#include "platform/app/FontAtlasTexture.h"
#include "platform/app/GlTexture.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

namespace eng {

bool FontAtlasTexture::Upload(ImFontAtlas& atlas, std::string* error) {
    if (m_Texture) return true;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
    if (!pixels || w <= 0 || h <= 0) {
        if (error) *error = "the font atlas could not be built";
        return false;
    }
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    GLint last = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &last);
    m_Texture = CreateGlTexture(GL_R8, w, h, GL_RED, pixels);
    if (!m_Texture) {
        if (error) *error = "no texture for the font atlas";
        return false;
    }
    // Sampled as the RGBA atlas would be: white, with the glyph's coverage as alpha.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(last));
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
