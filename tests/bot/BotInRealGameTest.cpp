#include <memory>

#include <gtest/gtest.h>

#include "bot/AutoPlayer.h"
#include "bot/GateChooser.h"
#include "combat/BaseEnemy.h"
#include "data/TrackTally.h"
#include "flow/GameFixture.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Find.h"
#include "platform/ui/EventSystem.h"
#include "runner/DynamicGateBase.h"
#include "runner/GateObstacle.h"
#include "runner_kit/CameraController.h"
#include "runner_kit/Runner.h"

// The bot in the real game: its taps reach the play buttons only the way a finger's do, through
// the bridge that hands touches to the widgets.
struct BotInRealGame : GameFixture {};

TEST_F(BotInRealGame, ItsTapsReachThePlayButtonsOnlyAsTouches) {
    Boot();
    auto* bot = static_cast<Vantorix::Debug::AutoPlayer*>(rt->AddModule(std::make_unique<Vantorix::Debug::AutoPlayer>()));
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    auto bridges = eng::FindObjectsOfType<eng::EventSystem>();
    ASSERT_FALSE(bridges.empty());
    for (auto* b : bridges) b->enabled(false);
    Frames(300);
    EXPECT_GT(bot->taps(), 1) << "the bot keeps tapping the button it sees";
    EXPECT_FALSE(RunUntil("WaitTapToPlayEnd:0", 1)) << "taps that never reach the widgets release nothing";
    for (auto* b : bridges) b->enabled(true);
    ASSERT_TRUE(RunUntil("PlayStart:0", 300));
    auto* runner = Vantorix::RunnerGenerator::Runner::Instance();
    ASSERT_NE(runner, nullptr) << ::testing::PrintToString(SceneNames()) << ::testing::PrintToString(errors);
    EXPECT_EQ(runner->GetState(), GameState::Runner);
}

TEST_F(BotInRealGame, PlaysTheFirstStretchToTheMergeAreaTakingTheBetterGateOfEachRow) {
    using Vantorix::Debug::GateChooser;
    Boot();
    rt->AddModule(std::make_unique<Vantorix::Debug::AutoPlayer>());
    ASSERT_TRUE(RunUntil("PlayStart:0"));
    auto* runner = Vantorix::RunnerGenerator::Runner::Instance();
    ASSERT_NE(runner, nullptr);
    // The level's view: one virtual camera per phase, and the real camera on the phase's own.
    auto* cams = CameraController::Instance();
    ASSERT_NE(cams, nullptr);
    ASSERT_EQ(cams->_cameraList.size(), static_cast<size_t>(GameState::Count));
    auto* brain = eng::FindObjectOfType<eng::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    auto shows = [&](GameState s) {
        eng::GameObject* cam = cams->_cameraList[static_cast<size_t>(s)].get();
        return cams->activeIndex() == static_cast<int>(s) && cam && brain->activeVirtualCamera() == cam->GetComponent<eng::VirtualCamera>();
    };
    Frames(1);
    EXPECT_TRUE(shows(GameState::Runner));
    for (int i = 0; i < 60 * 60 && runner->GetState() != GameState::Simulation; ++i) Frames(1);
    ASSERT_EQ(runner->GetState(), GameState::Simulation);
    Frames(1);
    EXPECT_TRUE(shows(GameState::Simulation));

    // Each row passed: the gate taken against the others of its row, as they stand now (nothing
    // shoots a row once the runner is through it).
    int rows = 0;
    for (auto* gate : eng::FindObjectsOfType<DynamicGateBase>(true)) {
        if (!gate->_isTriggered) continue;
        ++rows;
        auto worth = [](DynamicGateBase* g) {
            const bool bullets = g->GetGateType() == EGateType::AdditionalBullet;
            return GateChooser::Worth(eng::EnumName(g->GetGateType()), bullets ? static_cast<float>(g->GetBulletCount()) : g->GetValue());
        };
        for (auto& r : gate->m_RelatedGates) {
            auto* other = dynamic_cast<DynamicGateBase*>(r.get());
            if (!other || other == gate) continue;
            const eng::Transform* row = gate->transform()->parent();
            EXPECT_GE(worth(gate), worth(other))
                << "in " << (row ? row->gameObject()->name() : std::string("a row")) << ", " << gate->gameObject()->name() << " ("
                << gate->GetValue() << ") was taken over " << other->gameObject()->name() << " (" << other->GetValue() << ")";
        }
    }
    EXPECT_GE(rows, 3);
}

// On the first level the bot keeps out of the plain obstacle, shoots away the barrier of the
// gate worth taking and passes that gate, cuts through the rope barrier and kills the enemy it
// has time for.
TEST_F(BotInRealGame, ShootsBarriersWorthItAndKeepsOutOfWhatItCannotClear) {
    Boot();
    rt->AddModule(std::make_unique<Vantorix::Debug::AutoPlayer>());
    ASSERT_TRUE(RunUntil("PlayStart:0"));
    auto* runner = Vantorix::RunnerGenerator::Runner::Instance();
    ASSERT_NE(runner, nullptr);
    for (int i = 0; i < 60 * 60 && runner->GetState() != GameState::Simulation; ++i) Frames(1);
    ASSERT_EQ(runner->GetState(), GameState::Simulation);
    const TrackTally& tally = TrackTally::Get();
    EXPECT_EQ(tally.crashes.count("RunnerObstacle"), 0u);
    EXPECT_EQ(tally.crashes.count("GateObstacle"), 0u);
    EXPECT_EQ(tally.barriersBroken, 1);
    EXPECT_EQ(tally.ropeBarriersCut, 1);
    EXPECT_EQ(BaseEnemy::killed(), 1);
    auto* barrier = eng::FindObjectOfType<GateObstacle>(true);
    ASSERT_NE(barrier, nullptr);
    auto* shielded = barrier->m_GateCollider ? barrier->m_GateCollider->gameObject()->GetComponent<DynamicGateBase>() : nullptr;
    ASSERT_NE(shielded, nullptr);
    EXPECT_TRUE(shielded->_isTriggered) << "the gate behind the barrier was taken";
}
