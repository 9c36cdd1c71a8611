#pragma once
#include "ui/CoreSlider.h"
#include "ui/Screen.h"

namespace Vantorix::UI {

// Shown while the level waits for the first tap; carries the era slider the runner fills.
class TapToPlayScreen : public Vantorix::Core::UI::Screen<TapToPlayScreen> {
public:
    eng::Ref<CoreSlider> m_TapToPlayScreenSlider;

    template <class V>
    void Fields(V& v) {
        Screen::Fields(v);
        v("m_TapToPlayScreenSlider", m_TapToPlayScreenSlider);
    }

    TapToPlayScreen();
    void OnClickPlayBtn();
};

} // namespace Vantorix::UI
