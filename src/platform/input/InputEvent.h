#pragma once
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace eng {

// Raw input of one kind, as a window or a script delivers it. Window events (focus, minimise)
// travel with the input so that a recording keeps them in their place among the taps.
struct InputEvent {
    enum class Kind { FingerDown, FingerMove, FingerUp, KeyDown, KeyUp, Window };
    enum class Window { FocusLost, FocusGained, Minimized, Restored };
    Kind kind = Kind::FingerDown;
    int finger = 0;
    glm::vec2 position{0.0f};
    std::string key;
    Window window = Window::FocusLost;
};

// A window event by its name in input scripts ("lost", "gained", "minimized", "restored").
std::optional<InputEvent::Window> FocusStateOf(const std::string& name);
const char* FocusStateName(InputEvent::Window w);

} // namespace eng
