#pragma once
#include <vector>

#include "ui/Screen.h"
#include "ui/ShopGroup.h"

namespace Vantorix::UI {

// The shop: groups of tabs, one group open at a time; it reopens on the group left last.
class ShopScreen : public Vantorix::Core::UI::Screen<ShopScreen> {
public:
    std::vector<eng::Ref<ShopGroup>> m_Groups;  // the first is the default

    template <class V>
    void Fields(V& v) {
        Screen::Fields(v);
        v("m_Groups", m_Groups);
    }

    void Show() override;
    using Screen::Show;
    void ShowGroup(ShopGroup* _group);
    void HideGroup(ShopGroup* _group);
    ShopGroup* GetActiveGroup() const;
    // Bound to the buttons that open and close the shop.
    void OnClickOpenShopBtn() { Show(); }
    void OnClickCloseShopBtn() { Hide(); }

private:
    eng::Ref<ShopGroup> m_LastActiveGroup;
};

} // namespace Vantorix::UI
