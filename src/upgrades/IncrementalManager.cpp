/*
 * Sells upgrade levels for coins and keeps three things in step: the current index in each tuning
 * table, the saved list of levels and the coin balance. Init carries the saved levels into the
 * tuning tables and must run before current values are read. A purchase then goes the other way:
 * coins are spent, the index rises, the saved list is rebuilt from the tables, the save is written
 * and listeners are told.
 */
#include "upgrades/IncrementalManager.h"

#include "core/Logger.h"
#include "data/PlayerData.h"
#include "data/RemoteVariables.h"
#include "data/SaveService.h"
#include "data/Wallet.h"
#include "platform/base/FaultPoints.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::IncrementalIdle {

ENG_REGISTER_TYPE(IncrementalManager, "IncrementalManager", "Vantorix.IncrementalIdle.IncrementalManager");

using Vantorix::Data::Local::PlayerData;
using Vantorix::Data::Remote::RemoteVariables;

namespace {
std::vector<IncrementalProperty> g_noProperties;
std::vector<Vantorix::Data::Local::IncrementalProperty> g_noSaved;
} // namespace

std::vector<IncrementalProperty>& IncrementalManager::m_IncrementalProperties() {
    if (RemoteVariables* rv = RemoteVariables::Instance()) return rv->m_IncrementalData.m_List;
    // Emptied on each call, so entries a caller added to the stand-by list do not show up in the
    // next one.
    g_noProperties.clear();
    return g_noProperties;
}

std::vector<Vantorix::Data::Local::IncrementalProperty>& IncrementalManager::m_PlayerPropertyData() {
    if (PlayerData* pd = PlayerData::Instance()) return pd->m_Data->m_IncrementalData.m_Data;
    g_noSaved.clear();
    return g_noSaved;
}

IncrementalProperty* IncrementalManager::Find(const std::string& id) {
    // With a duplicate id the first entry is the one found, levelled and read.
    for (auto& p : m_IncrementalProperties())
        if (p.m_Id == id) return &p;
    return nullptr;
}

void IncrementalManager::Init() {
    auto& props = m_IncrementalProperties();
    auto& saved = m_PlayerPropertyData();
    if (saved.empty()) {
        saved.clear();
        // An empty save starts every property at index 0.
        for (const auto& p : props) saved.emplace_back(p.m_Id, 0);
    }
    for (auto& record : saved) {
        IncrementalProperty* p = Find(record.m_Id);
        // A saved id that the tuning no longer has is left alone here; its record goes at the next
        // purchase, when the list is rebuilt.
        if (!p) continue;
        p->m_CurrentValueIndex = record.m_LevelIndex;
        // A table shortened since the save (or a hand-edited save) holds the level inside the
        // table, and the saved record follows, so the next save stores what is in effect.
        if (p->ClampIndex()) {
            // Logged before the record is overwritten, so the message still shows the index that
            // was saved.
            Vantorix::Core::Logger::LogWarning(record.m_Id, "Saved level index " + std::to_string(record.m_LevelIndex) +
                                                                " is outside the table; using " + std::to_string(p->m_CurrentValueIndex));
            record.m_LevelIndex = p->m_CurrentValueIndex;
        }
    }
    // Every later read of a current level needs it inside its table.
    for (auto& p : props) p.ClampIndex();
}

IncrementalProperty* IncrementalManager::GetProperty(const std::string& _propertyId) {
    IncrementalProperty* p = Find(_propertyId);
    if (!p) Vantorix::Core::Logger::LogError(gameObject()->name(), "Property Not Found (" + _propertyId + ")");
    return p;
}

void IncrementalManager::IncrementValue(const std::string& _propertyId) {
    IncrementalProperty* p = Find(_propertyId);
    if (!p) {
        Vantorix::Core::Logger::LogError(gameObject()->name(), "Property Not Found (" + _propertyId + ")");
        return;
    }
    const int64_t balance = PlayerData::CoinBalance();
    const IncrementalValue* next = p->GetNextValue();
    if (!next) {
        eng::Log::Info("Max Level (" + _propertyId + ")");
        return;
    }
    if (next->m_Cost < 0) {
        // A price below zero would pay the player for the upgrade.
        Vantorix::Core::Logger::LogError(gameObject()->name(), "Negative cost " + std::to_string(next->m_Cost) + " for the next level of " +
                                                                   _propertyId + " in the tuning; not bought");
        return;
    }
    // A cost equal to the balance passes: with 100 coins a level at 100 can be bought, one at 101
    // cannot.
    if (next->m_Cost > balance) {
        eng::Log::Info("Insufficient Coin (" + _propertyId + ")");
        return;
    }
    // The coins go first, so a refused payment returns with the level unchanged.
    if (!Vantorix::Data::Wallet::Spend(next->m_Cost, Vantorix::Data::Wallet::Upgrade)) {
        eng::Log::Info("Insufficient Coin (" + _propertyId + ")");
        return;
    }
    p->IncrementValue();
    // Must come before the save; otherwise the file would hold the reduced balance with the old
    // level.
    UpdatePlayerData();
    // The coins and the level they bought reach the disk together, now.
    Vantorix::Data::SaveService::Save(Vantorix::Data::SaveService::Point::Upgrade);
    eng::FaultPoints::Reach("upgrade/saved");
    // Listeners run last, when the index, the saved list and the save call are all done, and
    // receive the level just bought.
    if (!onPropertyUpgraded.empty()) onPropertyUpgraded(_propertyId, p->GetCurrentValue());
}

void IncrementalManager::UpdatePlayerData() {
    auto& saved = m_PlayerPropertyData();
    // Rebuilt whole rather than edited, so a property added to the tuning since the save gets its
    // record too.
    saved.clear();
    for (const auto& p : m_IncrementalProperties()) saved.emplace_back(p.m_Id, p.m_CurrentValueIndex);
}

} // namespace Vantorix::IncrementalIdle
