/*
 * Keeps the steering hint up until the save data says that the player has steered. Show decides
 * whether the hint appears; OnFrame then watches one finger and, once it has gone far enough
 * sideways, sets the flag and hides the hint.
 */
#include "ui/JoystickScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/PlayerData.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/input/Touch.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::UI {

ENG_REGISTER_TYPE(JoystickScreen, "JoystickScreen", "Vantorix.UI.JoystickScreen");

using Vantorix::Data::Local::PlayerData;

JoystickScreen::JoystickScreen() {
    _showEvent = "PlayStart";
    _hideEvent = "PlayEnd";
}

bool JoystickScreen::HasSteered() {
    const PlayerData* pd = PlayerData::Instance();
    return pd && pd->m_Data && pd->m_Data->m_HasSteered;
}

void JoystickScreen::Show() {
    Screen::Show();
    if (eng::GameObject* hint = m_SteerHint.get()) hint->SetActive(!HasSteered());
}

void JoystickScreen::OnFrame() {
    if (state() != State::Shown) return;
    eng::GameObject* hint = m_SteerHint.get();
    if (!hint || !hint->activeSelf()) return;
    // Finger 0 is preferred; without it the first one in the list is used.
    const eng::Finger* f = eng::Touch::FindFinger(0);
    if (!f) {
        const auto fingers = eng::Touch::GetFingers();
        f = fingers.empty() ? nullptr : fingers.front();
    }
    if (!f || !f->set) return;
    // With 0.03 on a screen 1000 pixels wide, 30 pixels are needed. The floor of one pixel keeps a
    // resting finger from counting when the distance is zero.
    const float need = std::max(1.0f, m_SteerDistance * static_cast<float>(eng::Application::screenWidth()));
    if (!(std::abs(f->screenPosition.x - f->startScreenPosition.x) >= need)) return;
    // Written with the next save, like the merge tutorial's flag.
    if (PlayerData* pd = PlayerData::Instance(); pd && pd->m_Data) pd->m_Data->m_HasSteered = true;
    hint->SetActive(false);
}

void JoystickScreen::OnJoystickMove(const glm::vec2& _pos) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", _pos.x, _pos.y);
    eng::Log::Info(text);
}

} // namespace Vantorix::UI
