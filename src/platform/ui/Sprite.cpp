/*
 * Resolves a sprite's image path and reads the pixel size from the PNG header without decoding the
 * image. Reload stores both, or falls back to a 1 x 1 size with a warning.
 */
#include "platform/ui/Sprite.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/assets/Resources.h"
#include "platform/base/Log.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(eng::Sprite, "Sprite");

namespace eng {

bool Sprite::ReadPngSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    // Covers the 8-byte signature, the chunk length and type, then width at 16 and height at 20.
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(head, sig, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    // PNG stores integers high byte first: bytes 0, 0, 1, 0 give 256.
    auto be = [&](int at) {
        return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) | (uint32_t(head[at + 2]) << 8) | head[at + 3];
    };
    const uint32_t w = be(16), h = be(20);
    if (w == 0 || h == 0 || w > 1u << 15 || h > 1u << 15) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool Sprite::Reload() {
    namespace fs = std::filesystem;
    fs::path p(m_Texture);
    // Relative paths start at the parent of the resources root, so they include the root folder's
    // own name.
    if (p.is_relative() && !Resources::root().empty()) p = fs::path(Resources::root()).parent_path() / p;
    m_Resolved = p.string();
    int w = 0, h = 0;
    if (!m_Texture.empty() && ReadPngSize(m_Resolved, w, h)) {
        m_Width = w;
        m_Height = h;
        m_Loaded = true;
        return true;
    }
    Log::Warning("Sprite '" + name() + "': image '" + m_Resolved + "' is missing or not a readable PNG; drawn as a plain white square");
    m_Width = m_Height = 1;
    m_Loaded = false;
    return false;
}

} // namespace eng
