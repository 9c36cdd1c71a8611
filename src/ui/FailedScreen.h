#pragma once
#include "ui/Screen.h"

namespace Vantorix::UI {

// Shown when a level failed; its button restarts the level.
class FailedScreen : public Vantorix::Core::UI::Screen<FailedScreen> {
public:
    template <class V>
    void Fields(V& v) {
        Screen::Fields(v);
    }

    FailedScreen();
    void OnClickRestartBtn();
};

} // namespace Vantorix::UI
