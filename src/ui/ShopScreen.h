#pragma once
#include <vector>

#include "ui/Screen.h"
#include "ui/ShopGroup.h"

namespace Vantorix::UI {

// The shop: groups of tabs, one group open at a time; it reopens on the group left last. It
// fills the screen: what it covers (the screen it was opened from) is switched off while it is
// open and comes back when it closes.
class ShopScreen : public Vantorix::Core::UI::Screen<ShopScreen> {
public:
    std::vector<eng::Ref<ShopGroup>> m_Groups; // the first is the default
    std::vector<eng::Ref<eng::GameObject>> m_Covers;

    template <class V>
    void Fields(V& v) {
        Screen::Fields(v);
        v("m_Groups", m_Groups);
        v("m_Covers", m_Covers);
    }

    void Show() override;
    void Hide() override;
    using Screen::Hide;
    using Screen::Show;
    void ShowGroup(ShopGroup* _group);
    void HideGroup(ShopGroup* _group);
    ShopGroup* GetActiveGroup() const;
    // The tuning's switch for the shop (m_ShopActive).
    static bool IsOffered();
    // Bound to the buttons that open and close the shop; it opens only while it is offered.
    void OnClickOpenShopBtn();
    void OnClickCloseShopBtn() { Hide(); }

private:
    eng::Ref<ShopGroup> m_LastActiveGroup;
    std::vector<eng::Ref<eng::GameObject>> m_Covered; // switched off by this opening
};

} // namespace Vantorix::UI
