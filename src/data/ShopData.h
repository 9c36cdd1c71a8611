#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/Database.h"
#include "platform/assets/Asset.h"
#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/EnumInfo.h"
#include "platform/ui/Sprite.h"

namespace Vantorix::Data {

// The enumerations of a shop item, apart so that the item's records can name them.
struct ShopItemEnums {
    enum class State { Locked = 1, Unlocked = 2, Purchased = 3 };
    enum class UnlockMethod { Shop = 1, Progressive = 2, SpecialOffer = 3, Prize = 4 };
    enum class PayoutMethod { Coin = 1, Key = 2, Ads = 3 };
};

ENG_ENUM_NAMES(ShopItemEnums::State, Locked, Unlocked, Purchased)
ENG_ENUM_NAMES(ShopItemEnums::UnlockMethod, Shop, Progressive, SpecialOffer, Prize)
ENG_ENUM_NAMES(ShopItemEnums::PayoutMethod, Coin, Key, Ads)

// The fixed facts of a shop item.
struct StaticData {
    std::string m_Id;
    std::string m_CategoryId;
    ShopItemEnums::PayoutMethod m_PayoutMethod = ShopItemEnums::PayoutMethod::Coin;
    int m_Price = 0;
    template <class V>
    void Fields(V& v) {
        v("m_Id", m_Id);
        v("m_CategoryId", m_CategoryId);
        v("m_PayoutMethod", m_PayoutMethod);
        v("m_Price", m_Price);
    }
};

// The changing facts of a shop item: lock state and payments so far.
struct DynamicData {
    std::string m_Id;
    ShopItemEnums::State m_State = ShopItemEnums::State::Locked;
    ShopItemEnums::UnlockMethod m_UnlockMethod = ShopItemEnums::UnlockMethod::Shop;
    int m_PaidAmount = 0;
    int m_UnlockLevel = 0;
    template <class V>
    void Fields(V& v) {
        v("m_Id", m_Id);
        v("m_State", m_State);
        v("m_UnlockMethod", m_UnlockMethod);
        v("m_PaidAmount", m_PaidAmount);
        v("m_UnlockLevel", m_UnlockLevel);
    }
};

// One shop item: fixed facts, changing facts (lock state and payments), and what it looks like
// and does once worn: a skin's material goes on the figures, a trail's template follows the
// runner drawn in the trail's material.
class ShopItem : public eng::Asset, public ShopItemEnums {
public:
    eng::Ref<eng::Sprite> m_Icon;
    eng::Ref<eng::GameObject> m_Template;
    StaticData m_StaticData;
    DynamicData m_DynamicData;
    std::string m_DisplayName; // the shop shows this; the id when it is empty
    eng::Ref<eng::Material> m_Material; // its colour also tints the icon

    template <class V>
    void Fields(V& v) {
        v("m_Icon", m_Icon);
        v("m_Template", m_Template);
        v("m_StaticData", m_StaticData);
        v("m_DynamicData", m_DynamicData);
        v("m_DisplayName", m_DisplayName);
        v("m_Material", m_Material);
    }

    const std::string& DisplayName() const { return m_DisplayName.empty() ? m_StaticData.m_Id : m_DisplayName; }
    bool IsOwned() const { return m_DynamicData.m_State == State::Purchased; }

    void Lock();
    void Unlock();
    void Payout(int _amount);
    void Purchase();
};

// The shop catalogue: every item, the categories, and callbacks a shop screen subscribes to.
class ShopData : public Vantorix::Core::Data::Database<ShopData, ShopItem> {
public:
    std::function<void(ShopItem*)> onItemLocked;
    std::function<void(ShopItem*)> onItemUnlocked;
    std::function<void(ShopItem*, int)> onItemPayout;
    std::function<void(ShopItem*)> onItemPurchased;
    std::vector<std::string> m_Categories;

    template <class V>
    void Fields(V& v) {
        Database::Fields(v);
        v("m_Categories", m_Categories);
    }

    std::vector<ShopItem*> GetCategoryItems(const std::string& _category) const;
    // The first item that unlocks at a later level than the current one (0-based index).
    ShopItem* GetNextLockedItem(int _currentLevelIndex, const std::string& _category) const;
    ShopItem* GetNextLockedItem(int _currentLevelIndex) const;
};

} // namespace Vantorix::Data
