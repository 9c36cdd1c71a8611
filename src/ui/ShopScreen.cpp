/*
 * Opens and closes the shop and hands each change of group to ShopMembers together with
 * m_LastActiveGroup, the memory of what to reopen. The click handlers register by name during
 * static initialisation, so a layout can bind buttons to them.
 */
#include "ui/ShopScreen.h"

#include "platform/serialize/TypeRegistry.h"
#include "ui/ShopMembers.h"
#include "ui/UIButtonBinding.h"

ENG_REGISTER_TYPE(Vantorix::UI::ShopScreen, "ShopScreen", "Vantorix.UI.ShopScreen");

namespace Vantorix::UI {

[[maybe_unused]] static const bool kHandlers =
    Vantorix::Core::UI::UIHandlers::Add("OnClickOpenShopBtn", &ShopScreen::OnClickOpenShopBtn) &&
    Vantorix::Core::UI::UIHandlers::Add("OnClickCloseShopBtn", &ShopScreen::OnClickCloseShopBtn);

void ShopScreen::Show() {
    Screen::Show();
    ShopMembers<ShopGroup>::ShowRemembered(m_Groups, m_LastActiveGroup, "the shop screen");
}

void ShopScreen::ShowGroup(ShopGroup* _group) {
    if (_group) ShopMembers<ShopGroup>::Open(*_group, m_LastActiveGroup);
}

void ShopScreen::HideGroup(ShopGroup* _group) {
    // Leaves m_LastActiveGroup as it is, so the last group, even when hidden here, is the one the
    // next Show opens.
    if (_group) _group->Hide();
}

ShopGroup* ShopScreen::GetActiveGroup() const { return ShopMembers<ShopGroup>::FirstOpen(m_Groups); }

} // namespace Vantorix::UI
