/*
 * Shows the wait for the player's act and, when play is clicked, sets the game manager's flag that
 * ends it. The base screen reacts to the two event names given in the constructor.
 */
#include "ui/WaitPlayerActScreen.h"

#include "flow/GameManager.h"
#include "platform/serialize/TypeRegistry.h"
#include "ui/ShopScreen.h"
#include "ui/UIButtonBinding.h"

namespace Vantorix::UI {

ENG_REGISTER_TYPE(WaitPlayerActScreen, "WaitPlayerActScreen", "Vantorix.UI.WaitPlayerActScreen");
[[maybe_unused]] static const bool kHandlers = Vantorix::Core::UI::UIHandlers::Add("OnClickPlayBtn", &WaitPlayerActScreen::OnClickPlayBtn);

WaitPlayerActScreen::WaitPlayerActScreen() {
    _showEvent = "WaitPlayerActStart";
    _hideEvent = "WaitPlayerActEnd";
}

void WaitPlayerActScreen::Show() {
    // Asked at every showing and before the screen appears, so the button never shows in an
    // outdated state.
    if (eng::GameObject* shop = m_ShopButton.get()) shop->SetActive(ShopScreen::IsOffered());
    Screen::Show();
}

void WaitPlayerActScreen::OnClickPlayBtn() {
    if (auto* gm = Vantorix::Managers::GameManager::Instance()) gm->m_IsPlayerAct = true;
}

} // namespace Vantorix::UI
