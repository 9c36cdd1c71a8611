#pragma once
#include "platform/ui/Selectable.h"
#include "ui/Screen.h"

namespace Vantorix::UI {

// The loading screen: shown while a level is cleared and set up (on the first level only
// unless m_ShowEveryLoad), hidden one second after the level is set up.
class SplashScreen : public Vantorix::Core::UI::Screen<SplashScreen> {
public:
    eng::Ref<eng::Slider> m_LoadingSlider;
    bool m_ShowEveryLoad = false;

    template <class V>
    void Fields(V& v) {
        Screen::Fields(v);
        v("m_LoadingSlider", m_LoadingSlider);
        v("m_ShowEveryLoad", m_ShowEveryLoad);
    }

    SplashScreen();
    void OnFrame() override;
    using Screen::Hide;
    using Screen::Show;
    void Show() override;
    void Hide() override;
    void Hide(const EventParams* _params) override;

    int showCount() const { return m_ShowCount; }

private:
    int m_ShowCount = 0;
};

} // namespace Vantorix::UI
