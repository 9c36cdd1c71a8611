#pragma once

namespace eng {

// Draws the debug options panel's containers as ImGui windows: properties grouped by category
// with their ranges and steps, and the parameterless actions as buttons.
class DebugPanelView {
public:
    void Draw();
};

} // namespace eng
