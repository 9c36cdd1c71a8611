/*
 * Shows one catalogue item and turns a click on its button into a purchase or a change of what is
 * worn. Refresh derives the texts, colours and button state afresh from the item, the wallet and
 * the equipment, so the view keeps no copy that could go stale. A successful Buy or Equip ends in
 * RefreshAll, because one row's change can alter what others show.
 */
#include "ui/ShopItemView.h"

#include <algorithm>

#include "core/PrettyValue.h"
#include "data/PlayerData.h"
#include "data/ShopEquipment.h"
#include "data/ShopPurchases.h"
#include "data/Wallet.h"
#include "flow/GameManager.h"
#include "platform/serialize/TypeRegistry.h"
#include "ui/UIButtonBinding.h"

ENG_REGISTER_TYPE(Vantorix::UI::ShopItemView, "ShopItemView", "Vantorix.UI.ShopItemView");

namespace Vantorix::UI {

[[maybe_unused]] static const bool kHandlers = Vantorix::Core::UI::UIHandlers::Add("OnClickItemBtn", &ShopItemView::OnClickItemBtn);

namespace {

using Item = Vantorix::Data::ShopItem;

} // namespace

int64_t ShopItemView::RemainingPrice() const {
    const Item* item = m_Item.get();
    if (!item) return 0;
    // A price of 500 with 200 paid leaves 300; with 600 paid the difference is -100 and becomes 0.
    return std::max<int64_t>(0, static_cast<int64_t>(item->m_StaticData.m_Price) - item->m_DynamicData.m_PaidAmount);
}

bool ShopItemView::CanBuy() const {
    // The item test must come first: without an item RemainingPrice gives 0, which even an empty
    // wallet would cover.
    const Item* item = m_Item.get();
    return item && item->m_DynamicData.m_State == Item::State::Unlocked && item->m_StaticData.m_PayoutMethod == Item::PayoutMethod::Coin &&
           Vantorix::Data::Local::PlayerData::CoinBalance() >= RemainingPrice();
}

void ShopItemView::UnlockIfReached() {
    Item* item = m_Item.get();
    // At level index 4 the comparison is with 5, so an unlock level of 5 opens and 6 stays locked.
    // Only a locked item is touched, so one already sold is not put back on sale.
    if (item && item->m_DynamicData.m_State == Item::State::Locked &&
        item->m_DynamicData.m_UnlockLevel <= Vantorix::Managers::GameManager::m_CurrentLevelIndex() + 1)
        item->Unlock();
}

void ShopItemView::Refresh() {
    // Runs before the state is read, so an item reached just now shows its price in this same
    // pass.
    UnlockIfReached();
    const Item* item = m_Item.get();
    const bool owned = item && item->IsOwned();
    const bool worn = owned && Vantorix::Data::ShopEquipment::IsWorn(*item);
    const bool onSale = item && item->m_DynamicData.m_State == Item::State::Unlocked;
    if (eng::Text* name = m_NameText.get()) name->text(item ? item->DisplayName() : std::string());
    if (eng::Image* preview = m_Preview.get()) {
        if (item && item->m_Icon) preview->sprite(item->m_Icon.get());
        preview->color(item && item->m_Material ? item->m_Material->color() : eng::Color::white());
    }
    if (eng::Text* price = m_PriceText.get()) {
        // The order matters: a worn item is owned as well, so it has to be caught before the owned
        // case.
        if (!item) price->text("");
        else if (worn) price->text("EQUIPPED");
        else if (owned) price->text("OWNED");
        else if (!onSale) price->text("LEVEL " + std::to_string(item->m_DynamicData.m_UnlockLevel));
        else price->text(Vantorix::Core::Data::PrettyValue::CoinText(RemainingPrice(), true));
    }
    if (eng::Button* button = m_BuyButton.get()) {
        // Only what can be done shows a button: buying what is on sale, wearing what is owned.
        button->gameObject()->SetActive(onSale || (owned && !worn));
        // An item on sale that costs more than the wallet holds keeps its button in view but
        // disabled, such as 300 left to pay with 250 coins.
        button->interactable(owned || CanBuy());
        if (auto* look = button->gameObject()->GetComponent<eng::Image>()) look->color(owned ? m_EquipColor : m_BuyColor);
    }
    if (eng::Text* caption = m_ButtonText.get()) caption->text(owned ? "EQUIP" : "BUY");
    if (eng::GameObject* mark = m_WornMark.get()) mark->SetActive(worn);
}

bool ShopItemView::Buy() {
    // Checked again on the click, since the balance may have changed after the last Refresh.
    if (!CanBuy()) return false;
    // Paid, recorded and saved with the wallet in one step.
    if (!Vantorix::Data::ShopPurchases::Buy(*m_Item.get())) return false;
    RefreshAll();
    return true;
}

bool ShopItemView::Equip() {
    Item* item = m_Item.get();
    if (!item || !Vantorix::Data::ShopEquipment::Equip(*item)) return false;
    RefreshAll();
    return true;
}

void ShopItemView::OnClickItemBtn() {
    if (m_Item && m_Item->IsOwned()) Equip();
    else Buy();
}

void ShopItemView::RefreshAll() {
    // Every row shows what the wallet holds and what is worn now.
    for (ShopItemView* view : eng::FindObjectsOfType<ShopItemView>()) view->Refresh();
}

} // namespace Vantorix::UI
