/*
 * Shows the wait for the first tap at a reduced drawing rate and passes the tap on to the level
 * loop. The base screen gets the names of the events that show and hide it; the play button only
 * sets a flag on the waiting state's action.
 */
#include "ui/TapToPlayScreen.h"

#include "flow/LevelLoopActions.h"
#include "flow/LevelLoopStateDB.h"
#include "platform/base/Application.h"
#include "platform/serialize/TypeRegistry.h"
#include "ui/UIButtonBinding.h"

namespace Vantorix::UI {

ENG_REGISTER_TYPE(TapToPlayScreen, "TapToPlayScreen", "Vantorix.UI.TapToPlayScreen");
[[maybe_unused]] static const bool kHandlers = Vantorix::Core::UI::UIHandlers::Add("OnClickPlayBtn", &TapToPlayScreen::OnClickPlayBtn);

TapToPlayScreen::TapToPlayScreen() {
    _showEvent = "WaitTapToPlayStart";
    _hideEvent = "WaitTapToPlayEnd";
}

void TapToPlayScreen::OnCreate() {
    Screen::OnCreate();
    // Only the instance in charge offers its slider; a duplicate must not replace it.
    if (Instance() != this) return;
    // The callback outlives this call, so it holds a Ref and checks it each time instead of
    // trusting a raw pointer.
    eng::Ref<TapToPlayScreen> self(this);
    CoreSlider::Place(CoreSlider::Where::TapToPlay, [self]() -> CoreSlider* {
        TapToPlayScreen* s = self.get();
        return s ? s->m_TapToPlayScreenSlider.get() : nullptr;
    });
}

void TapToPlayScreen::Show() {
    Screen::Show();
    eng::Application::SetRenderFrameInterval(m_StillRenderInterval);
}

void TapToPlayScreen::Hide() {
    Screen::Hide();
    eng::Application::SetRenderFrameInterval(1);
}

void TapToPlayScreen::OnDisable() {
    Screen::OnDisable();
    // A screen disabled without Hide would otherwise leave the window drawing one frame in four.
    eng::Application::SetRenderFrameInterval(1);
}

void TapToPlayScreen::OnClickPlayBtn() {
    auto* db = Vantorix::LevelLoop::LevelLoopStateDB::Instance();
    auto* state = db ? db->GetItem("WaitTapToPlay") : nullptr;
    if (!state) return;
    if (auto* action = dynamic_cast<Vantorix::LevelLoop::ActionWaitTapToPlay*>(state->m_Action.get())) action->m_IsTapToPlayPassed = true;
}

} // namespace Vantorix::UI
