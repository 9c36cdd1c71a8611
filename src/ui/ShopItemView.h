#pragma once
#include <cstdint>
#include <string>

#include "data/ShopData.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Vantorix::UI {

// One item of the shop catalogue on a shop page: its name, what it costs or why it cannot be
// had, and a buy button that pays the rest of its price in coins.
class ShopItemView : public eng::Component {
public:
    eng::Ref<Vantorix::Data::ShopItem> m_Item;
    eng::Ref<eng::Text> m_NameText;
    eng::Ref<eng::Text> m_PriceText;
    eng::Ref<eng::Button> m_BuyButton;

    template <class V>
    void Fields(V& v) {
        eng::Component::Fields(v);
        v("m_Item", m_Item);
        v("m_NameText", m_NameText);
        v("m_PriceText", m_PriceText);
        v("m_BuyButton", m_BuyButton);
    }
    bool takesFrameHooks() const override { return false; }
    void OnEnable() override { Refresh(); }

    // What is left to pay: the price less what was paid, never below 0.
    int64_t RemainingPrice() const;
    // On sale (unlocked by now, not owned, paid in coins) and the wallet holds the rest of the price.
    bool CanBuy() const;
    // An item whose unlock level the player has reached comes on sale.
    void UnlockIfReached();
    void Refresh();
    // Takes the coins and pays the item; nothing when it cannot be bought.
    bool Buy();
    void OnClickBuyBtn() { Buy(); }
};

} // namespace Vantorix::UI
