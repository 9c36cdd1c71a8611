/*
 * Binds the failed-level screen to the two events that show and hide it. The restart button only
 * sets the game manager's state, and a click does nothing when there is no manager.
 */
#include "ui/FailedScreen.h"

#include "flow/GameManager.h"
#include "platform/serialize/TypeRegistry.h"
#include "ui/UIButtonBinding.h"

namespace Vantorix::UI {

ENG_REGISTER_TYPE(FailedScreen, "FailedScreen", "Vantorix.UI.FailedScreen");
[[maybe_unused]] static const bool kHandlers = Vantorix::Core::UI::UIHandlers::Add("OnClickRestartBtn", &FailedScreen::OnClickRestartBtn);

FailedScreen::FailedScreen() {
    _showEvent = "LevelFailStart";
    _hideEvent = "LevelFailEnd";
}

void FailedScreen::OnClickRestartBtn() {
    using Vantorix::Managers::GameManager;
    if (auto* gm = GameManager::Instance()) gm->m_State = GameManager::State::RestartLevel;
}

} // namespace Vantorix::UI
