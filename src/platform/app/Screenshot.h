#pragma once
#include <string>

namespace eng {

// Reads a rectangle of the current framebuffer and writes it as a PNG (top row first).
bool WriteScreenshot(const std::string& path, int x, int y, int width, int height, std::string* error);

} // namespace eng
