#include "combat/BuggyLevelObstacleHealth.h"
#include "combat/EnemyHealth.h"
#include "combat/HealthFixer.h"
#include "flow/GameFixture.h"
#include "merge/Cell.h"
#include "merge/DragAndDropSystem.h"
#include "merge/ItemController.h"
#include "merge/ItemManager.h"
#include "merge/MergeableItem.h"
#include "merge/SimulationAreaController.h"
#include "merge/SimulationExitPlayer.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Find.h"
#include "runner/CompletedLevelController.h"
#include "runner/DynamicGateBase.h"
#include "runner/FinishCollision.h"
#include "runner/GateObstacle.h"
#include "runner/Money.h"
#include "runner/RopeObstacle.h"
#include "runner/SpeedChangerObstacle.h"
#include "runner_kit/Runner.h"

namespace {
template <class T>
std::vector<T*> AllIn(const eng::Scene* scene) {
    std::vector<T*> out;
    for (auto* c : eng::FindObjectsOfType<T>(true))
        if (c->gameObject()->scene() == scene) out.push_back(c);
    return out;
}
template <class T>
int CountIn(const eng::Scene* scene) {
    return static_cast<int>(AllIn<T>(scene).size());
}
int TaggedIn(const eng::Scene* scene, const std::string& tag) {
    int n = 0;
    for (auto* c : eng::FindObjectsOfType<eng::Collider>(true)) n += c->gameObject()->scene() == scene && c->tag() == tag;
    return n;
}
} // namespace

// Each shipped level is an obstacle course with rope holders before its merge area, has the
// merge grid and the exit figure, and has its ending behind it: the finish line, at least eight
// rows of three bonus blocks and the level-complete trigger.
// In the first level, set up by the loop, the blocks have their health by row and the trigger
// sits at the end of the track.
TEST_F(GameFixture, ShippedLevelsCarryTheirObstaclesAndTheirEnding) {
    Boot();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    Frames(2);
    auto* fixer = eng::FindObjectOfType<HealthFixer>();
    ASSERT_NE(fixer, nullptr);
    ASSERT_EQ(fixer->healths.size(), 24u);
    EXPECT_EQ(fixer->healths[0]->_maxHealth, fixer->healths[2]->_maxHealth);
    EXPECT_GT(fixer->healths[3]->_maxHealth, fixer->healths[2]->_maxHealth) << "the second row is tougher";
    EXPECT_GT(fixer->healths[23]->_maxHealth, fixer->healths[3]->_maxHealth);
    auto* runner = Vantorix::RunnerGenerator::Runner::Instance();
    auto* end = CompletedLevelController::Instance();
    ASSERT_NE(end, nullptr);
    const double length = runner->m_SplineController->spline()->CalculateLength();
    EXPECT_NEAR(end->transform()->position().z, length - 3, 0.5) << "at the end of the track";
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (const char* name :
         {"Level01", "Level02", "Level03", "Level04", "Level05", "Level06", "Level07", "Level08", "Level09", "Level10"}) {
        SCOPED_TRACE(name);
        eng::Scene* scene = eng::SceneManager::GetSceneByName(name);
        if (!scene) {
            eng::SceneManager::UnloadSceneAsync(eng::SceneManager::GetSceneAt(2)->name());
            Frames(3);
            std::string err;
            ASSERT_TRUE(eng::SceneManager::LoadScene(name, eng::LoadSceneMode::Additive, &err)) << err;
            scene = eng::SceneManager::GetSceneByName(name);
            Frames(1);
        }
        EXPECT_GE(CountIn<GateObstacle>(scene), 1);
        EXPECT_GE(CountIn<RopeObstacle>(scene), 1);
        EXPECT_GE(CountIn<Money>(scene), 4);
        EXPECT_GE(CountIn<SpeedChangerObstacle>(scene), 1);
        EXPECT_GE(CountIn<EnemyHealth>(scene), 1);
        EXPECT_GE(TaggedIn(scene, "RunnerObstacle"), 1);
        EXPECT_EQ(CountIn<FinishCollision>(scene), 1);
        EXPECT_EQ(TaggedIn(scene, "SimulationEnter"), 1);
        EXPECT_GE(CountIn<BuggyLevelObstacleHealth>(scene), 24);
        EXPECT_EQ(CountIn<CompletedLevelController>(scene), 1);
        // The merge phase: the grid of 12 cells with its catalogue and drag and drop, the exit
        // figure with 6 weapon and 6 buff slots, both known to the runner, and 3 to 6 rope
        // holders before the area, each with its item hanging.
        const auto areas = AllIn<SimulationAreaController>(scene);
        ASSERT_EQ(areas.size(), 1u);
        SimulationAreaController* area = areas[0];
        EXPECT_EQ(area->m_CellList.size(), 12u);
        for (auto& cell : area->m_CellList) EXPECT_NE(cell.get(), nullptr);
        EXPECT_EQ(CountIn<ItemManager>(scene), 1);
        const auto runners = AllIn<Vantorix::RunnerGenerator::Runner>(scene);
        ASSERT_EQ(runners.size(), 1u);
        auto* drag = dynamic_cast<DragAndDropSystem*>(runners[0]->m_DragAndDropSystem.get());
        ASSERT_NE(drag, nullptr);
        EXPECT_EQ(drag->gameObject(), area->gameObject());
        auto* figure = dynamic_cast<SimulationExitPlayer*>(runners[0]->m_SimulationExitPlayer.get());
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->gameObject()->scene(), scene);
        EXPECT_EQ(figure->m_SlotList.size(), 6u);
        EXPECT_EQ(figure->m_BuffSlotList.size(), 6u);
        const auto holders = AllIn<ItemController>(scene);
        EXPECT_GE(holders.size(), 3u);
        EXPECT_LE(holders.size(), 6u);
        for (auto* h : holders) {
            SCOPED_TRACE(h->gameObject()->name());
            EXPECT_LT(h->transform()->position().z, area->transform()->position().z);
            ASSERT_NE(h->m_MergeableItem.get(), nullptr);
            EXPECT_GE(h->m_ParticleAttachmentList.size(), 2u);
        }
        for (auto* g : eng::FindObjectsOfType<GateObstacle>(true))
            if (g->gameObject()->scene() == scene) {
                // The gate behind knows its barrier and keeps it standing.
                auto* gate = g->m_GateCollider ? g->m_GateCollider->gameObject()->GetComponent<DynamicGateBase>() : nullptr;
                ASSERT_NE(gate, nullptr) << g->gameObject()->name();
                EXPECT_EQ(gate->_gateObstacle.get(), g);
                EXPECT_TRUE(gate->_isGateObstacleActive);
                EXPECT_TRUE(g->gameObject()->activeSelf());
            }
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}
