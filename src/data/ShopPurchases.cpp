/*
 * Carries payments between the save record's m_ShopPaid list and the catalogue's items. Apply goes
 * from record to catalogue, Save and Buy from catalogue to record. Apply must therefore run before
 * Save, which would otherwise overwrite saved entries with the items' authored amounts. Buy also
 * takes the coins, and one write then covers both.
 */
#include "data/ShopPurchases.h"

#include <algorithm>

#include "data/PlayerData.h"
#include "data/SaveService.h"
#include "data/ShopData.h"
#include "data/Wallet.h"
#include "platform/base/Application.h"
#include "platform/base/FaultPoints.h"

namespace Vantorix::Data {

using Vantorix::Data::Local::PlayerData;
using Vantorix::Data::Local::ShopPayment;

namespace {
std::vector<ShopPayment>* Saved() {
    PlayerData* pd = PlayerData::Instance();
    return pd && pd->m_Data ? &pd->m_Data->m_ShopPaid : nullptr;
}

// A purchased item counts at its full price even if its m_PaidAmount is lower, as when it is
// authored as purchased.
int PaidOf(const ShopItem& item) {
    return item.m_DynamicData.m_State == ShopItem::State::Purchased ? item.m_StaticData.m_Price : item.m_DynamicData.m_PaidAmount;
}

void Record(std::vector<ShopPayment>& saved, const ShopItem& item) {
    const int paid = std::max(0, PaidOf(item));
    // An existing entry is overwritten even with 0; an item with nothing paid gets no new one.
    auto it = std::find_if(saved.begin(), saved.end(), [&](const ShopPayment& p) { return p.m_Id == item.m_StaticData.m_Id; });
    if (it != saved.end()) it->m_Paid = paid;
    else if (paid > 0) saved.emplace_back(item.m_StaticData.m_Id, paid);
}
} // namespace

std::string ShopPurchases::Path() { return eng::Application::persistentDataPath() + "/shop.json"; }

ShopItem* ShopPurchases::Find(const std::string& id) {
    ShopData* shop = ShopData::Instance();
    if (!shop) return nullptr;
    for (const auto& r : shop->m_Items)
        if (ShopItem* item = r.get(); item && item->m_StaticData.m_Id == id) return item;
    return nullptr;
}

void ShopPurchases::Apply() {
    const std::vector<ShopPayment>* saved = Saved();
    if (!saved) return;
    for (const ShopPayment& p : *saved) {
        ShopItem* item = Find(p.m_Id);
        if (!item || p.m_Paid <= 0) continue; // an item the catalogue no longer has
        // Sets the fields directly, so no shop callback fires. A saved 90 against a price of 80
        // makes the item bought with 80 paid; against 100 it gives 90 paid and leaves the state
        // alone.
        if (p.m_Paid >= item->m_StaticData.m_Price) {
            item->m_DynamicData.m_PaidAmount = item->m_StaticData.m_Price;
            item->m_DynamicData.m_State = ShopItem::State::Purchased;
        } else {
            item->m_DynamicData.m_PaidAmount = p.m_Paid;
        }
    }
}

bool ShopPurchases::Save() {
    const ShopData* shop = ShopData::Instance();
    std::vector<ShopPayment>* saved = Saved();
    if (!shop || !saved) return false;
    for (const auto& r : shop->m_Items)
        if (const ShopItem* item = r.get()) Record(*saved, *item);
    return SaveService::Save(SaveService::Point::ShopPayments);
}

bool ShopPurchases::Buy(ShopItem& item) {
    std::vector<ShopPayment>* saved = Saved();
    if (!saved || item.m_DynamicData.m_State != ShopItem::State::Unlocked ||
        item.m_StaticData.m_PayoutMethod != ShopItem::PayoutMethod::Coin)
        return false;
    const int64_t cost = std::max<int64_t>(0, static_cast<int64_t>(item.m_StaticData.m_Price) - item.m_DynamicData.m_PaidAmount);
    // The wallet is the last thing that can refuse, so coins leave only for a purchase that goes
    // through. With a price of 100 and 30 paid, 70 is spent.
    if (cost > 0 && !Wallet::Spend(cost, Wallet::Shop)) return false;
    // Runs even at cost 0, since Payout is what marks the item purchased. It must precede Record,
    // which copies the paid amount.
    item.Payout(static_cast<int>(cost));
    Record(*saved, item);
    eng::FaultPoints::Reach("purchase/paid");
    // Coins and item reach the disk in one write; should it fail, both stay in the record and
    // go with the next save that works.
    SaveService::Save(SaveService::Point::Purchase);
    eng::FaultPoints::Reach("purchase/saved");
    return true;
}

} // namespace Vantorix::Data
