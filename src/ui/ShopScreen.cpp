/*
 * Opens the shop in place of the objects listed as covers and puts them back when it closes.
 * m_Covered carries what was switched off from Show to Hide, while ShopMembers and
 * m_LastActiveGroup decide which group opens.
 */
#include "ui/ShopScreen.h"

#include "core/Logger.h"
#include "data/RemoteVariables.h"
#include "platform/serialize/TypeRegistry.h"
#include "ui/ShopMembers.h"
#include "ui/UIButtonBinding.h"

ENG_REGISTER_TYPE(Vantorix::UI::ShopScreen, "ShopScreen", "Vantorix.UI.ShopScreen");

namespace Vantorix::UI {

[[maybe_unused]] static const bool kHandlers = Vantorix::Core::UI::UIHandlers::Add("OnClickOpenShopBtn", &ShopScreen::OnClickOpenShopBtn) &&
                                               Vantorix::Core::UI::UIHandlers::Add("OnClickCloseShopBtn", &ShopScreen::OnClickCloseShopBtn);

void ShopScreen::Show() {
    Screen::Show();
    for (const auto& c : m_Covers)
        if (eng::GameObject* cover = c.get(); cover && cover->activeSelf()) {
            // A cover that was already off is not recorded, so Hide leaves it off.
            cover->SetActive(false);
            m_Covered.emplace_back(cover);
        }
    ShopMembers<ShopGroup>::ShowRemembered(m_Groups, m_LastActiveGroup, "the shop screen");
}

void ShopScreen::Hide() {
    Screen::Hide();
    // Only what this opening switched off; a second Hide finds nothing left to bring back.
    std::vector<eng::Ref<eng::GameObject>> covered;
    // Emptied before any cover is switched on, so code that runs on activation cannot alter the
    // list being walked.
    covered.swap(m_Covered);
    for (const auto& c : covered)
        if (eng::GameObject* cover = c.get()) cover->SetActive(true);
}

void ShopScreen::ShowGroup(ShopGroup* _group) {
    if (_group) ShopMembers<ShopGroup>::Open(*_group, m_LastActiveGroup);
}

void ShopScreen::HideGroup(ShopGroup* _group) {
    // The remembered group stays as it was, so the next Show can open this one again.
    if (_group) _group->Hide();
}

bool ShopScreen::IsOffered() {
    const auto* rv = Vantorix::Data::Remote::RemoteVariables::Instance();
    // Without the remote variables the shop counts as not offered.
    return rv && rv->m_Parameters.m_ShopActive;
}

void ShopScreen::OnClickOpenShopBtn() {
    // Only the button asks IsOffered; a direct call to Show opens the shop regardless.
    if (IsOffered()) Show();
    else Vantorix::Core::Logger::LogWarning("Shop", "the shop is switched off in the tuning (m_ShopActive); it stays closed");
}

ShopGroup* ShopScreen::GetActiveGroup() const { return ShopMembers<ShopGroup>::FirstOpen(m_Groups); }

} // namespace Vantorix::UI
