#pragma once
#include "ui/Screen.h"

namespace Vantorix::UI {

// Shown while the level waits for the player's act; its button releases the wait.
class WaitPlayerActScreen : public Vantorix::Core::UI::Screen<WaitPlayerActScreen> {
public:
    template <class V>
    void Fields(V& v) { Screen::Fields(v); }

    WaitPlayerActScreen();
    void OnClickPlayBtn();
};

} // namespace Vantorix::UI
