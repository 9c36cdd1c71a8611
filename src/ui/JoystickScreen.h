#pragma once
#include <glm/glm.hpp>

#include "platform/base/Ref.h"
#include "platform/scene/GameObject.h"
#include "ui/Screen.h"

namespace Vantorix::UI {

// Shown during play, over the steering area. Its steering hint stays up, level after level,
// until the player has steered once (remembered in the save data).
class JoystickScreen : public Vantorix::Core::UI::Screen<JoystickScreen> {
public:
    eng::Ref<eng::GameObject> m_SteerHint;
    // How far sideways a held finger must travel to count as steering, in screen widths.
    float m_SteerDistance = 0.03f;

    template <class V>
    void Fields(V& v) {
        Screen::Fields(v);
        v("m_SteerHint", m_SteerHint);
        v("m_SteerDistance", m_SteerDistance);
    }

    JoystickScreen();
    void Show() override;
    void OnFrame() override;
    void OnJoystickMove(const glm::vec2& _pos);

private:
    static bool HasSteered();
};

} // namespace Vantorix::UI
