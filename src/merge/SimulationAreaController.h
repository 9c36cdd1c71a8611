#pragma once
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "merge/IMergeArea.h"
#include "merge/MergeableItemType.h"
#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

class Cell;
class MergeableItem;

// The merge grid: arriving items take the first free cell, the label shows what the grid is
// worth, and the end of the merge phase hands its contents to the exit figure.
class SimulationAreaController : public eng::Component, public IMergeArea {
public:
    std::vector<eng::Ref<Cell>> m_CellList;
    eng::Ref<eng::Text> m_DPSText;
    eng::Ref<eng::FeedbackPlayer> m_DPSChangeFB;
    eng::Ref<eng::FeedbackPlayer> m_ItemLandFB; // an item takes its cell

    template <class V>
    void Fields(V& v) {
        v("m_CellList", m_CellList);
        v("m_DPSText", m_DPSText);
        v("m_DPSChangeFB", m_DPSChangeFB);
        v("m_ItemLandFB", m_ItemLandFB);
    }

    void OnFirstFrame() override;
    void OnDestroy() override;

    // Once, when the runner reaches the area.
    void Setup();
    Cell* GetEmptyCell() const override;
    bool CheckIfThereIsWeapon() const;
    // An item about to take the last free cell of a grid where no two items could merge, itself
    // included, would leave the player stuck: the grid item it should become instead (absent when
    // the grid keeps a pair or a free cell, or nothing in it can merge any more).
    const MergeableItem* MatchForLastCell(const MergeableItem& arriving) const override;
    void SpawnRandomWeapon();
    void SpawnRandomSkill();
    // The figure on the label; returned so the bot and tests read the same number.
    float CalculateDPS() override;
    float lastDPS() const { return _lastDPS; }
    bool simulationFinished() const override { return _finished; }

    // What the grid saw this level, for the run report: items that took a cell (spawns
    // included), merges made, the highest item level that reached the grid, and the figure the
    // label showed when the phase ended.
    void CountArrival(const MergeableItem& item) override;
    void CountMerge(const MergeableItem& result) override;
    int itemsArrived() const { return _arrivals; }
    int merges() const { return _merges; }
    int highestItemLevel() const { return _highestLevel; }
    float dpsAtFinish() const { return _dpsAtFinish; }

    // The area above a "SimulationEnter" trigger, for the runner's collision handling.
    static SimulationAreaController* Above(eng::GameObject* trigger);

private:
    void OnSimulationFinished(const Vantorix::Managers::EventParams*);
    // Spawns an item of `type` at completed levels + 1 into the first free cell.
    MergeableItem* SpawnInto(MergeableItemType type);
    std::string LevelName() const;
    bool _listening = false;
    bool _finished = false;
    bool _setUp = false;
    float _lastDPS = 0;
    float _dpsAtFinish = 0;
    int _arrivals = 0;
    int _merges = 0;
    int _highestLevel = 0;
};
