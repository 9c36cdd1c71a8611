/*
 * Finds item templates by type and level and reads two tuning values from the remote variables,
 * with fixed values when there are none. Find serves callers that do not hold the catalogue and
 * passes the request on to GetMergeableItem; both give null when nothing fits, so callers have to
 * check.
 */
#include "merge/ItemManager.h"

#include "data/RemoteVariables.h"
#include "merge/MergeableItem.h"
#include "platform/base/Log.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(ItemManager, "ItemManager");

using Vantorix::Data::Remote::RemoteVariables;

MergeableItem* ItemManager::GetMergeableItem(MergeableItemType type, int level) {
    for (auto& ref : m_MergeableItemList) {
        MergeableItem* item = ref.get();
        if (item && item->m_MergeableItemType == type && item->m_Level == level) return item;
    }
    // Once per type and level: a holder row asking for the same missing item must not flood the log.
    if (_reported.insert({static_cast<int>(type), level}).second)
        eng::Log::Error("This item hasn't created (" + std::string(eng::EnumName(type)) + " level " + std::to_string(level) + ")");
    return nullptr;
}

MergeableItem* ItemManager::Find(MergeableItemType type, int level) {
    ItemManager* manager = Instance();
    if (!manager) {
        eng::Log::Error("This item hasn't created (" + std::string(eng::EnumName(type)) + " level " + std::to_string(level) +
                        "): no item catalogue in the loaded scenes");
        return nullptr;
    }
    return manager->GetMergeableItem(type, level);
}

float ItemManager::m_DragSpeed() {
    if (auto* rv = RemoteVariables::Instance()) return rv->m_Parameters.m_DragSpeed;
    return 6.0f;
}

// The top level is itself allowed: at 5, two items of level 4 still merge into a 5, while two of
// level 5 are refused.
int ItemManager::MaximumItemLevel() {
    if (auto* rv = RemoteVariables::Instance()) return rv->m_Parameters.m_MaximumItemLevel;
    return 5;
}
