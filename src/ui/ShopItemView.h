#pragma once
#include <cstdint>
#include <string>

#include "data/ShopData.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Vantorix::UI {

// One item of the shop catalogue on a shop page: its icon in its colour, its name, what it
// costs or why it cannot be had, and one button: BUY pays the rest of its price in coins, EQUIP
// wears an owned item. The worn one says so and is marked.
class ShopItemView : public eng::Component {
public:
    eng::Ref<Vantorix::Data::ShopItem> m_Item;
    eng::Ref<eng::Text> m_NameText;
    eng::Ref<eng::Text> m_PriceText;
    eng::Ref<eng::Button> m_BuyButton;
    eng::Ref<eng::Text> m_ButtonText;
    eng::Ref<eng::Image> m_Preview;
    eng::Ref<eng::GameObject> m_WornMark;
    eng::Color m_BuyColor = eng::Color::white();
    eng::Color m_EquipColor = eng::Color::white();

    template <class V>
    void Fields(V& v) {
        eng::Component::Fields(v);
        v("m_Item", m_Item);
        v("m_NameText", m_NameText);
        v("m_PriceText", m_PriceText);
        v("m_BuyButton", m_BuyButton);
        v("m_ButtonText", m_ButtonText);
        v("m_Preview", m_Preview);
        v("m_WornMark", m_WornMark);
        v("m_BuyColor", m_BuyColor);
        v("m_EquipColor", m_EquipColor);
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
    // Wears the owned item; nothing when it is not owned.
    bool Equip();
    // The row's button: buys an item on sale, wears an owned one.
    void OnClickItemBtn();

private:
    static void RefreshAll();
};

} // namespace Vantorix::UI
