/*
 * Shows the screen during play and logs each joystick position it is given, with two decimals, cut
 * to fit the buffer if the numbers are huge.
 */
#include "ui/JoystickScreen.h"

#include <cstdio>

#include "platform/base/Log.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::UI {

ENG_REGISTER_TYPE(JoystickScreen, "JoystickScreen", "Vantorix.UI.JoystickScreen");

JoystickScreen::JoystickScreen() {
    _showEvent = "PlayStart";
    _hideEvent = "PlayEnd";
}

void JoystickScreen::OnJoystickMove(const glm::vec2& _pos) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", _pos.x, _pos.y);
    eng::Log::Info(text);
}

} // namespace Vantorix::UI
