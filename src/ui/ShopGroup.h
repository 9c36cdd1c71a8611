#pragma once
#include <vector>

#include "ui/ShopTab.h"

namespace Vantorix::UI {

// A tab of the shop that holds tabs of its own.
class ShopGroup : public ShopTab {
public:
    std::vector<eng::Ref<ShopTab>> m_Tabs; // the first is the default

    template <class V>
    void Fields(V& v) {
        ShopTab::Fields(v);
        v("m_Tabs", m_Tabs);
    }

    // Opens the group, then the tab opened last in it (the first tab the first time).
    void Show() override;
    void ShowTab(ShopTab* _tab);
    void HideTab(ShopTab* _tab);
    ShopTab* GetActiveTab() const;
    // Bound to the group's button: the shop screen opens it.
    void OnClickOpenBtn() override;

private:
    eng::Ref<ShopTab> m_LastActiveTab;
};

} // namespace Vantorix::UI
