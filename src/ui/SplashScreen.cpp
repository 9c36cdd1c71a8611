/*
 * Drives the loading screen: each frame the slider takes the load progression from GameManager,
 * and m_ShowCount decides whether a later load shows the screen again. Hiding by event waits one
 * second, while a direct Hide acts at once.
 */
#include "ui/SplashScreen.h"

#include "core/Utilities.h"
#include "flow/GameManager.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::UI {

ENG_REGISTER_TYPE(SplashScreen, "SplashScreen", "Vantorix.UI.SplashScreen");

SplashScreen::SplashScreen() {
    _showEvent = "LevelClearStart";
    _hideEvent = "LevelSetupEnd";
}

void SplashScreen::OnFrame() {
    auto* gm = Vantorix::Managers::GameManager::Instance();
    if (eng::Slider* s = m_LoadingSlider.get(); s && gm) s->value(gm->m_LevelLoadProgression);
}

void SplashScreen::Show() {
    // With m_ShowEveryLoad off only the first call passes: it raises the count from 0 to 1, and 1
    // <= 0 fails.
    if (m_ShowEveryLoad || m_ShowCount <= 0) {
        Screen::Show();
        ++m_ShowCount;
    }
}

void SplashScreen::Hide() {
    if (m_ShowEveryLoad || m_ShowCount <= 1) Screen::Hide();
}

void SplashScreen::Hide(const EventParams*) {
    // The screen may be gone by then (the screens' scene reloads at boot).
    eng::Ref<SplashScreen> self(this);
    Vantorix::Core::Utilities::Utilities::DelayedCall(1.0f, [self] {
        if (SplashScreen* s = self.get()) s->Hide();
    });
}

} // namespace Vantorix::UI
