#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/LocalData.h"
#include "core/PrettyValue.h"
#include "platform/serialize/EnumInfo.h"

namespace Vantorix::Data::Local {

using Vantorix::Core::Data::Local::CloneableLocalData;
using Vantorix::Core::Data::Local::LocalData;

// The names are repeated in the macro below, so the two lists must be changed together.
enum class PlayerDataType { PersistentData = 0, TempData = 1, Specific = 2 };
ENG_ENUM_NAMES(PlayerDataType, PersistentData, TempData, Specific)

class SettingsData : public CloneableLocalData<SettingsData> {
public:
    // Both settings start on, and stay on when a save lacks their keys, because the reader leaves
    // unlisted members untouched.
    bool m_IsSoundOn = true;
    bool m_IsHapticOn = true;
    template <class V>
    void Fields(V& v) {
        v("m_IsSoundOn", m_IsSoundOn);
        v("m_IsHapticOn", m_IsHapticOn);
    }
    friend bool operator==(const SettingsData& a, const SettingsData& b) {
        return a.m_IsSoundOn == b.m_IsSoundOn && a.m_IsHapticOn == b.m_IsHapticOn;
    }
};

class Currency : public CloneableLocalData<Currency> {
public:
    int64_t m_Value = 0;
    int64_t m_MaxValue = 0;

    Currency() = default;
    explicit Currency(std::string title) : GroupTitle(std::move(title)) {}
    template <class V>
    void Fields(V& v) {
        v("m_Value", m_Value);
        v("m_MaxValue", m_MaxValue);
    }
    Vantorix::Core::Data::PrettyValue m_PrettyValue() const { return Vantorix::Core::Data::PrettyValue(m_Value); }
    const std::string& groupTitle() const { return GroupTitle; }
    friend bool operator==(const Currency& a, const Currency& b) { return a.m_Value == b.m_Value && a.m_MaxValue == b.m_MaxValue; }

private:
    // Reading a save fills an existing object and does not touch this, so the title given by the
    // owner's initializer remains.
    std::string GroupTitle = "Coin";
};

class CurrencyData : public CloneableLocalData<CurrencyData> {
public:
    Currency m_Coin{"Coin"};

    CurrencyData() = default;
    explicit CurrencyData(std::string title) : GroupTitle(std::move(title)) {}
    template <class V>
    void Fields(V& v) {
        v("m_Coin", m_Coin);
    }
    const std::string& groupTitle() const { return GroupTitle; }
    friend bool operator==(const CurrencyData& a, const CurrencyData& b) { return a.m_Coin == b.m_Coin; }

private:
    std::string GroupTitle;
};

// The bought level of one upgrade property.
class IncrementalProperty : public CloneableLocalData<IncrementalProperty> {
public:
    std::string m_Id;
    int m_LevelIndex = 0;
    // Needed by the lenient reader, which creates each list element empty before filling in its
    // fields.
    IncrementalProperty() = default;
    IncrementalProperty(std::string id, int level) : m_Id(std::move(id)), m_LevelIndex(level) {}
    template <class V>
    void Fields(V& v) {
        v("m_Id", m_Id);
        v("m_LevelIndex", m_LevelIndex);
    }
    friend bool operator==(const IncrementalProperty& a, const IncrementalProperty& b) {
        return a.m_Id == b.m_Id && a.m_LevelIndex == b.m_LevelIndex;
    }
};

class IncrementalData : public CloneableLocalData<IncrementalData> {
public:
    std::vector<IncrementalProperty> m_Data;
    template <class V>
    void Fields(V& v) {
        v("m_Data", m_Data);
    }
    friend bool operator==(const IncrementalData& a, const IncrementalData& b) { return a.m_Data == b.m_Data; }
};

// What the player has paid toward one shop item (its price when bought).
class ShopPayment : public CloneableLocalData<ShopPayment> {
public:
    std::string m_Id;
    int m_Paid = 0;
    ShopPayment() = default;
    ShopPayment(std::string id, int paid) : m_Id(std::move(id)), m_Paid(paid) {}
    template <class V>
    void Fields(V& v) {
        v("m_Id", m_Id);
        v("m_Paid", m_Paid);
    }
    friend bool operator==(const ShopPayment& a, const ShopPayment& b) { return a.m_Id == b.m_Id && a.m_Paid == b.m_Paid; }
};

// The shop item worn in one category (a skin, a trail).
class ShopEquipped : public CloneableLocalData<ShopEquipped> {
public:
    std::string m_CategoryId;
    std::string m_Id;
    ShopEquipped() = default;
    ShopEquipped(std::string category, std::string id) : m_CategoryId(std::move(category)), m_Id(std::move(id)) {}
    template <class V>
    void Fields(V& v) {
        v("m_CategoryId", m_CategoryId);
        v("m_Id", m_Id);
    }
    friend bool operator==(const ShopEquipped& a, const ShopEquipped& b) { return a.m_CategoryId == b.m_CategoryId && a.m_Id == b.m_Id; }
};

// A level won whose reward screen has not moved on yet. Its coins are in the wallet already; a
// restart finds it here, pays the plain reward when none was chosen and goes on to the next
// level, so that the win's coins, its reward and the level advance come together once.
class PendingWin : public CloneableLocalData<PendingWin> {
public:
    bool m_Active = false;
    int m_LevelIndex = 0;
    int64_t m_Coins = 0;
    bool m_RewardPaid = false;
    template <class V>
    void Fields(V& v) {
        v("m_Active", m_Active);
        v("m_LevelIndex", m_LevelIndex);
        v("m_Coins", m_Coins);
        v("m_RewardPaid", m_RewardPaid);
    }
    friend bool operator==(const PendingWin& a, const PendingWin& b) {
        return a.m_Active == b.m_Active && a.m_LevelIndex == b.m_LevelIndex && a.m_Coins == b.m_Coins && a.m_RewardPaid == b.m_RewardPaid;
    }
};

class InventoryData : public CloneableLocalData<InventoryData> {
public:
    template <class V>
    void Fields(V&) {}
};

// The player's saved progress; the save file is its JSON, keys in this order.
class GameData : public CloneableLocalData<GameData> {
public:
    int m_CurrentLevelIndex = 0;
    float m_HighScore = 0;
    int m_CompletedLevelCount = 0;
    int m_LevelLoopCount = 0;
    bool m_TutorialHasShown = false;
    bool m_HasSteered = false; // the steering hint is shown until the player has steered once
    SettingsData m_Settings;
    CurrencyData m_Currencies{"Currency"};
    CurrencyData m_InGameCurrencies{"In Game Currency"};
    IncrementalData m_IncrementalData;
    // Shop payments and a won level's pending reward live in this one record, so that one
    // write keeps coins, purchases and progress together.
    std::vector<ShopPayment> m_ShopPaid;
    PendingWin m_PendingWin;
    // What is worn from the shop, one entry per category; a category without one wears its
    // first owned item.
    std::vector<ShopEquipped> m_Equipped;

    template <class V>
    void Fields(V& v) {
        v("m_CurrentLevelIndex", m_CurrentLevelIndex);
        v("m_HighScore", m_HighScore);
        v("m_CompletedLevelCount", m_CompletedLevelCount);
        v("m_LevelLoopCount", m_LevelLoopCount);
        v("m_TutorialHasShown", m_TutorialHasShown);
        v("m_Settings", m_Settings);
        v("m_Currencies", m_Currencies);
        v("m_InGameCurrencies", m_InGameCurrencies);
        v("m_IncrementalData", m_IncrementalData);
        v("m_ShopPaid", m_ShopPaid);
        v("m_PendingWin", m_PendingWin);
        v("m_HasSteered", m_HasSteered); // added later, absent from older saves
        v("m_Equipped", m_Equipped); // as is this
    }
    friend bool operator==(const GameData& a, const GameData& b) {
        return a.m_CurrentLevelIndex == b.m_CurrentLevelIndex && a.m_HighScore == b.m_HighScore &&
               a.m_CompletedLevelCount == b.m_CompletedLevelCount && a.m_LevelLoopCount == b.m_LevelLoopCount &&
               a.m_TutorialHasShown == b.m_TutorialHasShown && a.m_HasSteered == b.m_HasSteered && a.m_Settings == b.m_Settings &&
               a.m_Currencies == b.m_Currencies && a.m_InGameCurrencies == b.m_InGameCurrencies &&
               a.m_IncrementalData == b.m_IncrementalData && a.m_ShopPaid == b.m_ShopPaid && a.m_PendingWin == b.m_PendingWin &&
               a.m_Equipped == b.m_Equipped;
    }
};

} // namespace Vantorix::Data::Local
