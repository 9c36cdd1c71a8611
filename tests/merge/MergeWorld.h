#pragma once
#include <filesystem>
#include <string>

#include "data/PlayerData.h"
#include "merge/Cell.h"
#include "merge/ItemManager.h"
#include "merge/MergeableItem.h"
#include "merge/SimulationAreaController.h"
#include "merge/SimulationExitPlayer.h"
#include "platform/scene/Layers.h"
#include "runner/RunnerWorld.h"

// The runner's scratch world plus the shipped merge content: item templates, the merge area
// (at z = 50) with its catalogue, and the exit figure.
struct MergeWorld : RunnerWorld {
    SimulationAreaController* area = nullptr;
    SimulationExitPlayer* figure = nullptr;

    void SetUp() override {
        RunnerWorld::SetUp();
        namespace fs = std::filesystem;
        const fs::path src(GAME_ASSETS_DIR);
        fs::copy(src / "Resources/Merge", fs::path(t.assets()) / "Resources/Merge",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::string err;
        ASSERT_TRUE(eng::Layers::LoadSettings((src / "ProjectSettings.json").string(), &err)) << err;
        t.Write("Resources/Programming/Assets/PlayerData.asset.json", R"({"type": "PlayerData"})");
        Save().m_CompletedLevelCount = 0;
        Save().m_LevelLoopCount = 0;
        area = Spawn<SimulationAreaController>("Merge/MergeArea", {0, 0, 50});
        figure = Spawn<SimulationExitPlayer>("Merge/ExitFigure", {0, 0, 30});
        ASSERT_NE(area, nullptr);
        ASSERT_NE(figure, nullptr);
        Frames(1);
    }
    void TearDown() override { eng::Layers::ResetDefaults(); }

    static Vantorix::Data::Local::GameData& Save() { return *Vantorix::Data::Local::PlayerData::Instance()->m_Data; }

    Cell* CellAt(int i) const { return area->m_CellList.at(static_cast<size_t>(i)).get(); }

    // An item of the catalogue resting in cell i, as a merge or spawn leaves it.
    MergeableItem* Put(MergeableItemType type, int level, int i) {
        MergeableItem* templ = ItemManager::Find(type, level);
        EXPECT_NE(templ, nullptr) << eng::EnumName(type) << " " << level;
        if (!templ) return nullptr;
        Cell* cell = CellAt(i);
        auto* item = eng::Instantiate(templ, cell->transform()->position(), glm::quat(1, 0, 0, 0));
        cell->m_MergeableItem = item;
        item->Setup(cell, area);
        item->transform()->position(cell->transform()->position() + glm::vec3(0, MergeableItem::kCellLift, 0));
        return item;
    }

    // Lifts the item over cell i and lets go of it.
    void DropOn(MergeableItem* item, int i) {
        item->transform()->position(CellAt(i)->transform()->position() + glm::vec3(0, 0.5f, 0.3f));
        item->TryToMerge();
    }
};
