/*
 * Fills and scores a merge grid, then settles it when the merge phase ends. Setup makes sure there
 * is a weapon and works out the first figure; after that an arrival works it out anew until the
 * SimulationFinished event. That event stores the last figure, adds the power-ups to the player's
 * stats and sends them away, then asks the exit figure to mount a weapon for each weapon item. The
 * cells in m_CellList are the record of what the grid holds, so methods walk them afresh and skip
 * empty refs.
 */
#include "merge/SimulationAreaController.h"

#include <algorithm>

#include "combat/PlayerIncrementalController.h"
#include "core/Logger.h"
#include "data/PlayerData.h"
#include "merge/Cell.h"
#include "merge/ItemManager.h"
#include "merge/MergeableItem.h"
#include "merge/SimulationExitPlayer.h"
#include "platform/base/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(SimulationAreaController, "SimulationAreaController");

using Vantorix::Core::Logger;
using Vantorix::Managers::EventListener;
using Vantorix::Managers::EventManager;
using Vantorix::Managers::EventParams;

namespace {
// Without player data the count is 0, so SpawnInto then asks for level 1.
int CompletedLevelCount() {
    auto* pd = Vantorix::Data::Local::PlayerData::Instance();
    return pd && pd->m_Data ? pd->m_Data->m_CompletedLevelCount : 0;
}
} // namespace

SimulationAreaController* SimulationAreaController::Above(eng::GameObject* trigger) {
    return trigger ? trigger->GetComponentInParent<SimulationAreaController>() : nullptr;
}

void SimulationAreaController::OnFirstFrame() {
    if (!EventManager::Instance()) return;
    EventManager::StartListening("SimulationFinished", EventListener::Of(this, &SimulationAreaController::OnSimulationFinished));
    _listening = true;
}

void SimulationAreaController::OnDestroy() {
    if (!_listening || !EventManager::Instance()) return;
    EventManager::StopListening("SimulationFinished", EventListener::Of(this, &SimulationAreaController::OnSimulationFinished));
    _listening = false;
}

std::string SimulationAreaController::LevelName() const {
    const eng::Scene* scene = gameObject()->scene();
    return scene ? scene->name() : std::string("no scene");
}

Cell* SimulationAreaController::GetEmptyCell() const {
    for (const auto& ref : m_CellList)
        if (Cell* cell = ref.get(); cell && cell->IsEmpty()) return cell;
    return nullptr;
}

bool SimulationAreaController::CheckIfThereIsWeapon() const {
    for (const auto& ref : m_CellList)
        if (Cell* cell = ref.get())
            if (MergeableItem* item = cell->item(); item && item->m_MergeableItemType == MergeableItemType::Weapon) return true;
    return false;
}

namespace {
// An item at the maximum level merges with nothing, not even its equal.
bool CanMerge(const MergeableItem& a, const MergeableItem& b) {
    return a.m_MergeableItemType == b.m_MergeableItemType && a.m_Level == b.m_Level && a.m_Level < ItemManager::MaximumItemLevel();
}
} // namespace

// With weapon 1, range 2 and one empty cell, an arriving weapon 3 finds no pair, so weapon 1 is
// returned, provided level 1 is below the maximum.
const MergeableItem* SimulationAreaController::MatchForLastCell(const MergeableItem& arriving) const {
    std::vector<const MergeableItem*> items;
    int empty = 0;
    for (const auto& ref : m_CellList) {
        Cell* cell = ref.get();
        if (!cell) continue;
        if (MergeableItem* item = cell->item()) {
            // An arriving item that already sits in a cell counts neither as a partner nor as an
            // empty cell, so it cannot match itself.
            if (item != &arriving) items.push_back(item);
        } else {
            ++empty;
        }
    }
    // Two or more empty cells still leave room after this arrival, and with none there is no last
    // cell to take.
    if (empty != 1 || items.empty()) return nullptr;
    for (size_t i = 0; i < items.size(); ++i) {
        if (CanMerge(*items[i], arriving)) return nullptr;
        for (size_t j = i + 1; j < items.size(); ++j)
            if (CanMerge(*items[i], *items[j])) return nullptr;
    }
    // The closest change first: an item of the arriving one's own type, in cell order.
    const MergeableItem* match = nullptr;
    for (const MergeableItem* item : items) {
        // Becoming a copy of a maximum-level item would not help, because CanMerge rejects that
        // pair.
        if (item->m_Level >= ItemManager::MaximumItemLevel()) continue;
        if (item->m_MergeableItemType == arriving.m_MergeableItemType) return item;
        if (!match) match = item;
    }
    return match;
}

void SimulationAreaController::Setup() {
    // On the first call _setUp is still false here, so CountArrival leaves the figure alone and
    // the CalculateDPS below covers the new weapon, playing the change feedback once.
    if (!CheckIfThereIsWeapon()) SpawnRandomWeapon();
    _setUp = true;
    if (eng::Text* text = m_DPSText.get()) text->gameObject()->SetActive(true);
    CalculateDPS();
}

MergeableItem* SimulationAreaController::SpawnInto(MergeableItemType type) {
    Cell* cell = GetEmptyCell();
    if (!cell) {
        Logger::LogWarning("SimulationAreaController",
                           "No free cell in the merge grid of " + LevelName() + " for a " + eng::EnumName(type) + " item");
        return nullptr;
    }
    MergeableItem* templ = ItemManager::Find(type, CompletedLevelCount() + 1);
    if (!templ) return nullptr;
    MergeableItem* item = eng::Instantiate(templ, cell->transform()->position(), glm::quat(1, 0, 0, 0));
    if (!item) return nullptr;
    // The cell must hold the item before CountArrival runs, since that may sum the grid through
    // CalculateDPS.
    cell->m_MergeableItem = item;
    item->Setup(cell, this);
    CountArrival(*item);
    return item;
}

void SimulationAreaController::SpawnRandomWeapon() {
    if (MergeableItem* item = SpawnInto(MergeableItemType::Weapon)) {
        // Pose and lift come after SpawnInto, so they build on the position Setup left; the weapon
        // ends 0.6 above it.
        item->transform()->rotation(item->GetPosingAngle());
        item->transform()->position(item->transform()->position() + glm::vec3(0, MergeableItem::kCellLift, 0));
    }
}

// The number is cast straight to the enum, where 1 to 3 are the power-ups, 0 is Weapon and 4 is
// Count.
void SimulationAreaController::SpawnRandomSkill() { SpawnInto(static_cast<MergeableItemType>(eng::Random::Range(1, 4))); }

// Weapon values are summed, multiplied by bullet items plus one, then scaled by the percentage.
// Weapons of 5 and 5, a fire rate of 20 and one bullet item give 1.2 * (10 * 2) = 24. Without a
// weapon the result is 0 whatever the power-ups.
float SimulationAreaController::CalculateDPS() {
    float sum = 0, percent = 100;
    int bullets = 0;
    for (const auto& ref : m_CellList) {
        Cell* cell = ref.get();
        MergeableItem* item = cell ? cell->item() : nullptr;
        if (!item) continue;
        switch (item->m_MergeableItemType) {
        case MergeableItemType::Weapon: sum += item->m_Value; break;
        case MergeableItemType::FireRate:
        // The percentage comes from m_FakeValue here, while OnSimulationFinished adds m_Value to
        // the stats.
        case MergeableItemType::Range: percent += item->m_FakeValue; break;
        case MergeableItemType::AdditionalBullet: bullets += 1; break;
        default: break;
        }
    }
    _lastDPS = percent / 100.0f * (sum * static_cast<float>(bullets + 1));
    if (eng::Text* text = m_DPSText.get()) text->text("DPS: " + MergeableItem::FormatNumber(_lastDPS));
    if (eng::FeedbackPlayer* fb = m_DPSChangeFB.get()) fb->PlayFeedbacks();
    return _lastDPS;
}

void SimulationAreaController::CountArrival(const MergeableItem& item) {
    ++_arrivals;
    _highestLevel = std::max(_highestLevel, item.m_Level);
    if (eng::FeedbackPlayer* fb = m_ItemLandFB.get()) fb->PlayFeedbacks();
    // Arrivals before Setup are picked up by its own CalculateDPS; those after the end are still
    // counted but no longer change the figure.
    if (_setUp && !_finished) CalculateDPS();
}

// The figure is not worked out here, so a merge shows on the label only once CalculateDPS runs.
void SimulationAreaController::CountMerge(const MergeableItem& result) {
    ++_merges;
    _highestLevel = std::max(_highestLevel, result.m_Level);
}

void SimulationAreaController::OnSimulationFinished(const EventParams*) {
    // A second press of the end button must not apply the power-ups and mount the weapons twice.
    if (_finished) return;
    _finished = true;
    // Copied, not recalculated: this is the result of the latest CalculateDPS, or 0 if there was
    // none.
    _dpsAtFinish = _lastDPS;
    // The figure has gone with the items to the exit figure; the label would only stand in the
    // exit camera's way.
    if (eng::Text* text = m_DPSText.get()) text->gameObject()->SetActive(false);
    PlayerIncrementalController* stats = PlayerIncrementalController::Instance();
    // Power-ups get a pass of their own, so the stats are complete before the second pass mounts
    // any weapon.
    for (const auto& ref : m_CellList) {
        Cell* cell = ref.get();
        MergeableItem* item = cell ? cell->item() : nullptr;
        if (!item || !item->IsPowerUp()) continue;
        if (stats) {
            switch (item->m_MergeableItemType) {
            // Values are percentages: 20 adds 0.2 to the multiplier. Bullets below are whole
            // numbers, and the cast drops any fraction.
            case MergeableItemType::Range: stats->m_RangeMultiplier += item->m_Value / 100.0f; break;
            case MergeableItemType::AdditionalBullet: stats->_collectedBullet += static_cast<int>(item->m_Value); break;
            case MergeableItemType::FireRate: stats->m_FireRateMultiplier += item->m_Value / 100.0f; break;
            default: break;
            }
        }
        // The item leaves even when there is no stats instance to receive its value.
        item->MoveToSimulationExitPlayer();
    }
    SimulationExitPlayer* figure = SimulationExitPlayer::Instance();
    for (const auto& ref : m_CellList) {
        Cell* cell = ref.get();
        MergeableItem* item = cell ? cell->item() : nullptr;
        if (!item || item->m_MergeableItemType != MergeableItemType::Weapon) continue;
        if (eng::FeedbackPlayer* fb = item->m_SimExitFB.get()) fb->PlayFeedbacks();
        if (figure) figure->SpawnWeapon(item->m_Level);
        else Logger::LogWarning("SimulationAreaController", "No exit figure in " + LevelName() + " to take the weapons");
    }
}
