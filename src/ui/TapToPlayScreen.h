#pragma once
#include "runner/CoreSlider.h"
#include "ui/Screen.h"

namespace Vantorix::UI {

// Shown while the level waits for the first tap; carries the era slider the runner fills.
class TapToPlayScreen : public Vantorix::Core::UI::Screen<TapToPlayScreen> {
public:
    eng::Ref<CoreSlider> m_TapToPlayScreenSlider;
    // While the screen waits for the tap, the window draws one frame in this many: a screen
    // that barely moves need not cost a phone (or a software renderer) a full frame rate.
    int m_StillRenderInterval = 4;

    template <class V>
    void Fields(V& v) {
        Screen::Fields(v);
        v("m_TapToPlayScreenSlider", m_TapToPlayScreenSlider);
        v("m_StillRenderInterval", m_StillRenderInterval);
    }

    TapToPlayScreen();
    void OnCreate() override;
    void OnClickPlayBtn();
    void Show() override;
    void Hide() override;
    void OnDisable() override;
};

} // namespace Vantorix::UI
