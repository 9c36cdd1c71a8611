/*
 * Opens a group as a tab and then one of its inner tabs. ShopMembers makes the choice, and the
 * field for the last active tab is passed to it.
 */
#include "ui/ShopGroup.h"

#include "platform/serialize/TypeRegistry.h"
#include "ui/ShopMembers.h"
#include "ui/ShopScreen.h"

ENG_REGISTER_TYPE(Vantorix::UI::ShopGroup, "ShopGroup", "Vantorix.UI.ShopGroup");

namespace Vantorix::UI {

void ShopGroup::Show() {
    ShopTab::Show();
    ShopMembers<ShopTab>::ShowRemembered(m_Tabs, m_LastActiveTab, "shop group " + gameObject()->name());
}

void ShopGroup::ShowTab(ShopTab* _tab) {
    if (_tab) ShopMembers<ShopTab>::Open(*_tab, m_LastActiveTab);
}

void ShopGroup::HideTab(ShopTab* _tab) {
    if (_tab) _tab->Hide();
}

void ShopGroup::OnClickOpenBtn() {
    // With a shop screen present the group is opened through it; otherwise the group opens itself.
    if (auto* screen = ShopScreen::Instance()) screen->ShowGroup(this);
    else Show();
}

ShopTab* ShopGroup::GetActiveTab() const { return ShopMembers<ShopTab>::FirstOpen(m_Tabs); }

} // namespace Vantorix::UI
