/*
 * Changes the state of shop items and answers questions about the catalogue. Each change goes into
 * the item's m_DynamicData first and is then passed to the catalogue's callback, if one is set, so
 * a listener already sees the new value. None of these methods writes the save record itself.
 */
#include "data/ShopData.h"

#include <limits>

#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Data {

ENG_REGISTER_TYPE(ShopItem, "ShopItem", "Vantorix.Data.ShopItem");
ENG_REGISTER_TYPE(ShopData, "ShopData", "Vantorix.Data.ShopData");

void ShopItem::Lock() {
    m_DynamicData.m_State = State::Locked;
    if (ShopData* db = ShopData::Instance(); db && db->onItemLocked) db->onItemLocked(this);
}

void ShopItem::Unlock() {
    m_DynamicData.m_State = State::Unlocked;
    if (ShopData* db = ShopData::Instance(); db && db->onItemUnlocked) db->onItemUnlocked(this);
}

void ShopItem::Payout(int _amount) {
    int& paid = m_DynamicData.m_PaidAmount;
    // Held at the limits rather than wrapped round; past the price it is bought at the price.
    if (__builtin_add_overflow(paid, _amount, &paid))
        paid = _amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    if (ShopData* db = ShopData::Instance(); db && db->onItemPayout) db->onItemPayout(this, _amount);
    // With a price of 100 and 60 paid, Payout(50) reports 50 while the item holds 110 and its old
    // state; Purchase then sets the amount back to 100.
    if (m_DynamicData.m_PaidAmount >= m_StaticData.m_Price) Purchase();
}

void ShopItem::Purchase() {
    m_DynamicData.m_PaidAmount = m_StaticData.m_Price;
    m_DynamicData.m_State = State::Purchased;
    if (ShopData* db = ShopData::Instance(); db && db->onItemPurchased) db->onItemPurchased(this);
}

std::vector<ShopItem*> ShopData::GetCategoryItems(const std::string& _category) const {
    std::vector<ShopItem*> out;
    for (const auto& r : m_Items)
        if (ShopItem* item = r.get(); item && item->m_StaticData.m_CategoryId == _category) out.push_back(item);
    return out;
}

// List order decides, not the lowest unlock level, and the lock state is not looked at. At index 4
// the player is on level 5, so an item with m_UnlockLevel 6 qualifies and one with 5 does not.
ShopItem* ShopData::GetNextLockedItem(int _currentLevelIndex, const std::string& _category) const {
    for (const auto& r : m_Items)
        if (ShopItem* item = r.get();
            item && item->m_DynamicData.m_UnlockLevel > _currentLevelIndex + 1 && item->m_StaticData.m_CategoryId == _category)
            return item;
    return nullptr;
}

ShopItem* ShopData::GetNextLockedItem(int _currentLevelIndex) const {
    for (const auto& r : m_Items)
        if (ShopItem* item = r.get(); item && item->m_DynamicData.m_UnlockLevel > _currentLevelIndex + 1) return item;
    return nullptr;
}

} // namespace Vantorix::Data
