#include "ui/ShopItemView.h"

#include <algorithm>

#include "core/PrettyValue.h"
#include "data/PlayerData.h"
#include "data/ShopPurchases.h"
#include "data/Wallet.h"
#include "flow/GameManager.h"
#include "platform/serialize/TypeRegistry.h"
#include "ui/UIButtonBinding.h"

ENG_REGISTER_TYPE(Vantorix::UI::ShopItemView, "ShopItemView", "Vantorix.UI.ShopItemView");

namespace Vantorix::UI {

[[maybe_unused]] static const bool kHandlers = Vantorix::Core::UI::UIHandlers::Add("OnClickBuyBtn", &ShopItemView::OnClickBuyBtn);

namespace {

using Item = Vantorix::Data::ShopItem;

} // namespace

int64_t ShopItemView::RemainingPrice() const {
    const Item* item = m_Item.get();
    if (!item) return 0;
    return std::max<int64_t>(0, static_cast<int64_t>(item->m_StaticData.m_Price) - item->m_DynamicData.m_PaidAmount);
}

bool ShopItemView::CanBuy() const {
    const Item* item = m_Item.get();
    return item && item->m_DynamicData.m_State == Item::State::Unlocked &&
           item->m_StaticData.m_PayoutMethod == Item::PayoutMethod::Coin && Vantorix::Data::Local::PlayerData::CoinBalance() >= RemainingPrice();
}

void ShopItemView::UnlockIfReached() {
    Item* item = m_Item.get();
    if (item && item->m_DynamicData.m_State == Item::State::Locked &&
        item->m_DynamicData.m_UnlockLevel <= Vantorix::Managers::GameManager::m_CurrentLevelIndex() + 1)
        item->Unlock();
}

void ShopItemView::Refresh() {
    UnlockIfReached();
    const Item* item = m_Item.get();
    if (eng::Text* name = m_NameText.get()) name->text(item ? item->m_StaticData.m_Id : std::string());
    if (eng::Text* price = m_PriceText.get()) {
        if (!item) price->text("");
        else if (item->m_DynamicData.m_State == Item::State::Purchased) price->text("OWNED");
        else if (item->m_DynamicData.m_State == Item::State::Locked)
            price->text("LEVEL " + std::to_string(item->m_DynamicData.m_UnlockLevel));
        else price->text(Vantorix::Core::Data::PrettyValue::CoinText(RemainingPrice(), true));
    }
    if (eng::Button* buy = m_BuyButton.get()) buy->interactable(CanBuy());
}

bool ShopItemView::Buy() {
    if (!CanBuy()) return false;
    // Paid, recorded and saved with the wallet in one step.
    if (!Vantorix::Data::ShopPurchases::Buy(*m_Item.get())) return false;
    // Every row shows what the wallet holds now.
    for (ShopItemView* view : eng::FindObjectsOfType<ShopItemView>()) view->Refresh();
    return true;
}

} // namespace Vantorix::UI
