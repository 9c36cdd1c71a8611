#pragma once

namespace eng {

// Draws the debug options panel's containers as ImGui windows: properties grouped by category
// with their ranges and steps, and the parameterless actions as buttons. Each time the panel
// opens it logs what it lists, so a run's log tells which rows a tester had.
class DebugPanelView {
public:
    // Call every frame; draws only while the panel is visible.
    void Draw();

private:
    void LogRows() const;
    bool m_WasVisible = false;
};

} // namespace eng
