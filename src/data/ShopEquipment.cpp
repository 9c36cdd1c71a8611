/*
 * Decides which shop item is worn in a category from the save record's m_Equipped list and the
 * catalogue. Worn checks the saved entry anew on each call and falls back without changing the
 * record, so an entry that cannot be worn now counts again once its item is owned. Equip changes
 * the list and saves. CheckSaved only reports, and has to run after ShopPurchases::Apply, or
 * bought items could look as if they were not owned.
 */
#include "data/ShopEquipment.h"

#include <algorithm>

#include "core/Logger.h"
#include "data/PlayerData.h"
#include "data/SaveService.h"
#include "data/ShopData.h"
#include "data/ShopPurchases.h"

namespace Vantorix::Data {

using Vantorix::Data::Local::PlayerData;
using Vantorix::Data::Local::ShopEquipped;

namespace {
// Points into the live record, so what Equip changes through it is what the next save writes. Null
// without a PlayerData or its record.
std::vector<ShopEquipped>* Saved() {
    PlayerData* pd = PlayerData::Instance();
    return pd && pd->m_Data ? &pd->m_Data->m_Equipped : nullptr;
}

// The saved entry of the category that counts: the first one.
const ShopEquipped* EntryOf(const std::string& category) {
    const std::vector<ShopEquipped>* saved = Saved();
    if (!saved) return nullptr;
    auto it = std::find_if(saved->begin(), saved->end(), [&](const ShopEquipped& e) { return e.m_CategoryId == category; });
    return it == saved->end() ? nullptr : &*it;
}

ShopItem* Wearable(const std::string& id, const std::string& category) {
    ShopItem* item = ShopPurchases::Find(id);
    return item && item->m_StaticData.m_CategoryId == category && item->IsOwned() ? item : nullptr;
}
} // namespace

ShopItem* ShopEquipment::Worn(const std::string& category) {
    if (const ShopEquipped* e = EntryOf(category))
        if (ShopItem* item = Wearable(e->m_Id, category)) return item;
    const ShopData* shop = ShopData::Instance();
    if (!shop) return nullptr;
    for (ShopItem* item : shop->GetCategoryItems(category))
        if (item->IsOwned()) return item;
    return nullptr;
}

// Compares addresses, so the fallback item counts as worn even when nothing is saved.
bool ShopEquipment::IsWorn(const ShopItem& item) { return Worn(item.m_StaticData.m_CategoryId) == &item; }

bool ShopEquipment::Equip(ShopItem& item) {
    std::vector<ShopEquipped>* saved = Saved();
    if (!saved || !item.IsOwned()) return false;
    const std::string& category = item.m_StaticData.m_CategoryId;
    // Changes the first entry of the category, the one EntryOf reads; a later duplicate stays and
    // is passed over.
    auto it = std::find_if(saved->begin(), saved->end(), [&](const ShopEquipped& e) { return e.m_CategoryId == category; });
    if (it != saved->end()) it->m_Id = item.m_StaticData.m_Id;
    else saved->emplace_back(category, item.m_StaticData.m_Id);
    // Should the write fail, the record keeps it for the next save that works.
    SaveService::Save(SaveService::Point::Equip);
    // True means the item is worn, not that the write succeeded.
    return true;
}

void ShopEquipment::CheckSaved() {
    const std::vector<ShopEquipped>* saved = Saved();
    if (!saved) return;
    for (size_t i = 0; i < saved->size(); ++i) {
        const ShopEquipped& e = (*saved)[i];
        const ShopItem* item = ShopPurchases::Find(e.m_Id);
        std::string why;
        // The first reason that holds is the one reported. The last test compares addresses, so of
        // two entries for one category only the later is called a second one.
        if (!item) why = "the shop has no item \"" + e.m_Id + "\"";
        else if (item->m_StaticData.m_CategoryId != e.m_CategoryId)
            why = "\"" + e.m_Id + "\" is not of the category \"" + e.m_CategoryId + "\"";
        else if (!item->IsOwned()) why = "\"" + e.m_Id + "\" is not owned";
        else if (EntryOf(e.m_CategoryId) != &e) why = "a second entry for \"" + e.m_CategoryId + "\"";
        if (!why.empty())
            Vantorix::Core::Logger::LogError("Shop", "Save file " + PlayerData::DataPath() + ": /m_Equipped/" + std::to_string(i) + ": " +
                                                         why + "; the category's first owned item is worn");
    }
}

} // namespace Vantorix::Data
