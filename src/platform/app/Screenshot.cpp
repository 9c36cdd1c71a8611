/*
 * Copies a framebuffer rectangle into memory, flips its rows and writes it as a PNG through stb,
 * returning false with a message when the area is empty or the write fails.
 */
#include "platform/app/Screenshot.h"

#include "platform/app/GlApi.h"

#include <algorithm>
#include <vector>

#include <stb/stb_image_write.h>

namespace eng {

bool WriteScreenshot(const std::string& path, int x, int y, int width, int height, std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error) *error = "screenshot: the window has no area";
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Packs rows without padding, as the buffer size assumes. At an alignment of 8, a row of 3
    // pixels would take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
#ifndef __EMSCRIPTEN__
    glReadBuffer(GL_BACK); // WebGL reads the drawing buffer as it is
#endif
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows go bottom-up; PNG rows top-down.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> flipped(pixels.size());
    // With a height of 3, output row 0 takes input row 2.
    for (int r = 0; r < height; ++r)
        std::copy_n(&pixels[static_cast<size_t>(height - 1 - r) * row], row, &flipped[static_cast<size_t>(r) * row]);
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        if (error) *error = "screenshot: cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

} // namespace eng
