#pragma once
#include <string>
#include <vector>

namespace eng {

// A rectangle of the game's picture in pixels, origin top-left.
struct ScreenRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Overlaps(const ScreenRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Empty() const { return !(x1 > x0 && y1 > y0); }
};

// A text as it was drawn this frame: on a canvas or in the world.
struct DrawnText {
    std::string text;
    bool world = false;
    ScreenRect rect;
};

// Writes the frame's drawn texts as JSON: {"width", "height", "texts": [{"text", "space"
// ("screen" or "world"), "rect": [x0, y0, x1, y1]}]}.
bool WriteDrawnTexts(const std::string& path, int width, int height, const std::vector<DrawnText>& texts, std::string* error);

} // namespace eng
