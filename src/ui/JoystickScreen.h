#pragma once
#include <glm/glm.hpp>

#include "ui/Screen.h"

namespace Vantorix::UI {

// Shown during play, over the steering area.
class JoystickScreen : public Vantorix::Core::UI::Screen<JoystickScreen> {
public:
    template <class V>
    void Fields(V& v) { Screen::Fields(v); }

    JoystickScreen();
    void OnJoystickMove(const glm::vec2& _pos);
};

} // namespace Vantorix::UI
