/*
 * Plays a bot against gates built in code on a small test runtime, and checks the JSON report of
 * such runs. A PlayStart event begins the run; as frames go by the bot picks a target gate and
 * drags a finger on the touch input, and the movement system turns the drag into the runner's
 * sideways position. The later report tests do without the bot and feed gates and counts by hand.
 * Modules work as frames run, so the tests step frames between a change and its check.
 */
#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "bot/AutoPlayer.h"
#include "core/EventManager.h"
#include "data/TrackTally.h"
#include "platform/base/Files.h"
#include "platform/input/Touch.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineFollower.h"
#include "report/RunReport.h"
#include "runner/DynamicGateBase.h"
#include "runner/PassedGates.h"
#include "runner/RunnerCollisionController.h"
#include "runner_kit/HorizontalMovementSystem.h"
#include "runner_kit/Runner.h"
#include "support/TestRuntime.h"

using namespace Vantorix::RunnerGenerator;

namespace {
// A runner on a straight track with a row of two gates ahead, and the bot playing.
struct BotScene : ::testing::Test {
    testing_support::TestRuntime t{"autoplay"};
    Runner* runner = nullptr;
    HorizontalMovementSystem* hms = nullptr;
    Vantorix::Debug::AutoPlayer* bot = nullptr;
    eng::GameObject* move = nullptr;
    // SetUp passes style and seed to the bot, so a derived fixture has to set them in its
    // constructor.
    Vantorix::Debug::BotStyle style = Vantorix::Debug::BotStyle::Claim;
    uint64_t seed = 0;

    // Gives the start value and the current value the same number, with x to the side and z along
    // the track. Gates form a row only once they are linked through m_RelatedGates, which the
    // caller does.
    DynamicGateBase* Gate(const char* name, EGateType type, float value, float x, float z) {
        auto* go = eng::GameObject::Create(name);
        go->transform()->position({x, 0, z});
        auto* g = go->AddComponent<DynamicGateBase>();
        g->_gateType = type;
        g->_startValue = value;
        g->_addValue = 0;
        g->_currentValue = value;
        return g;
    }
    void SetUp() override {
        eng::GameObject::Create("Events")->AddComponent<Vantorix::Managers::EventManager>();
        auto* track = eng::GameObject::Create("Track")->AddComponent<eng::Spline>();
        track->m_Type = eng::Spline::Type::Linear;
        // A straight line up the z axis from 0 to 100, so a gate's z is also its distance along
        // the track and its x is the sideways offset to steer to.
        track->SetPoints({{{0, 0, 0}}, {{0, 0, 100}}});
        auto* root = eng::GameObject::Create("Runner");
        auto* follower = root->AddComponent<eng::SplineFollower>();
        follower->spline(track);
        // A child of the runner's root: the root goes along the track while this object's local x
        // shows the steering.
        move = eng::GameObject::Create("Movement", root->transform());
        auto* systems = eng::GameObject::Create("Systems", root->transform());
        hms = systems->AddComponent<HorizontalMovementSystem>();
        runner = root->AddComponent<Runner>();
        runner->m_SplineController = follower;
        runner->m_MovementContainer = move;
        runner->m_RotationContainer = move;
        runner->m_MovementSystem = hms;
        bot = static_cast<Vantorix::Debug::AutoPlayer*>(t.rt().AddModule(std::make_unique<Vantorix::Debug::AutoPlayer>(seed, style)));
        t.Frames(1);
    }
};
} // namespace

// The better gate is at x 1.5, so the steering value and the container under the runner both have
// to end there. The finger count follows the phases: 0 before PlayStart, 1 in the run, 0 after it.
TEST_F(BotScene, SteersWithAFingerTowardTheBetterGate) {
    auto* bad = Gate("Bad", EGateType::Range, -3, -1.5f, 12);
    auto* good = Gate("Good", EGateType::Range, 4, 1.5f, 12);
    bad->m_RelatedGates.emplace_back(good);
    good->m_RelatedGates.emplace_back(bad);
    t.Frames(5);
    EXPECT_EQ(eng::Touch::fingerCount(), 0) << "no steering before the run";
    Vantorix::Managers::EventManager::TriggerEvent("PlayStart");
    t.Frames(90);
    EXPECT_EQ(bot->target(), good);
    EXPECT_EQ(eng::Touch::fingerCount(), 1) << "steers with one finger held on the screen";
    EXPECT_NEAR(hms->HorizontalPos, 1.5f, 0.05f) << "the steering target moved only through finger drags";
    EXPECT_NEAR(move->transform()->localPosition().x, 1.5f, 0.1f);

    // Out of the run the finger comes off the screen.
    runner->SetState(GameState::Simulation);
    t.Frames(3);
    EXPECT_EQ(eng::Touch::fingerCount(), 0);
}

// Row 1 sets -2 against 3 and wants x 1.5; row 2 sets 4 against -1 and wants -1.5; row 3 sets a
// Range gate of 3 against a Year gate of 10 and wants the Year gate, at 1.5.
TEST_F(BotScene, TakesRowAfterRowEachTowardItsBestGate) {
    struct Row {
        EGateType leftType, rightType;
        float left, right, z;
        float expectedX;
    };
    // Right, then across to the left, then a year gate over a range gate of a larger number.
    const std::vector<Row> rows = {{EGateType::Range, EGateType::Range, -2, 3, 10, 1.5f},
                                   {EGateType::FireRate, EGateType::FireRate, 4, -1, 22, -1.5f},
                                   {EGateType::Range, EGateType::Year, 3, 10, 34, 1.5f}};
    std::vector<std::pair<DynamicGateBase*, DynamicGateBase*>> made;
    for (const Row& r : rows) {
        auto* l = Gate("L", r.leftType, r.left, -1.5f, r.z);
        auto* g = Gate("R", r.rightType, r.right, 1.5f, r.z);
        l->m_RelatedGates.emplace_back(g);
        g->m_RelatedGates.emplace_back(l);
        made.emplace_back(l, g);
    }
    Vantorix::Managers::EventManager::TriggerEvent("PlayStart");
    // Each wait stops about 1 short of the row, near z 9, 21 and 33, while its gates are still
    // ahead and the bot's choice can be read. The limit of 1200 frames ends the wait if the runner
    // never gets there.
    for (size_t i = 0; i < rows.size(); ++i) {
        // Run until the runner is a little short of the row.
        for (int f = 0; f < 1200 && runner->transform()->position().z < rows[i].z - 1.0f; ++f) t.Frames(1);
        auto* want = rows[i].expectedX > 0 ? made[i].second : made[i].first;
        EXPECT_EQ(bot->target(), want) << "row " << i;
        EXPECT_NEAR(move->transform()->localPosition().x, rows[i].expectedX, 0.1f) << "row " << i;
    }
}

// Choice and steering are checked apart: with the movement system off the target is still picked,
// yet the position stays at 0. Once it is on again the same bot brings it to 1.5, so the zero did
// not come from an idle bot.
TEST_F(BotScene, SteersOnlyThroughTheTouchInput) {
    auto* bad = Gate("Bad", EGateType::Year, -5, -1.5f, 30);
    auto* good = Gate("Good", EGateType::Year, 5, 1.5f, 30);
    bad->m_RelatedGates.emplace_back(good);
    good->m_RelatedGates.emplace_back(bad);
    // With the steering system deaf to the fingers the bot has no other way to move the runner.
    hms->enabled(false);
    Vantorix::Managers::EventManager::TriggerEvent("PlayStart");
    t.Frames(60);
    EXPECT_EQ(bot->target(), good);
    EXPECT_EQ(hms->HorizontalPos, 0.0f);
    hms->enabled(true);
    t.Frames(60);
    EXPECT_NEAR(hms->HorizontalPos, 1.5f, 0.05f);
}

namespace {
// One row ahead with the better gate to the right, played by a bot of a style and seed.
struct BotHand : BotScene, ::testing::WithParamInterface<std::tuple<Vantorix::Debug::BotStyle, uint64_t>> {
    // GoogleTest constructs the fixture before it calls SetUp, so the values are in place when the
    // bot is made; set in the test body they would come too late.
    BotHand() {
        style = std::get<0>(GetParam());
        seed = std::get<1>(GetParam());
    }
};
} // namespace

// The clumsy hand takes a human reaction time to go for the gate and then lands near it, not
// on it; the claim bot is on its way at once.
TEST_P(BotHand, ReactsToTheRowAheadInItsOwnTime) {
    const bool clumsy = style == Vantorix::Debug::BotStyle::Clumsy;
    auto* bad = Gate("Bad", EGateType::Range, -3, -1.5f, 30);
    auto* good = Gate("Good", EGateType::Range, 4, 1.5f, 30);
    bad->m_RelatedGates.emplace_back(good);
    good->m_RelatedGates.emplace_back(bad);
    Vantorix::Managers::EventManager::TriggerEvent("PlayStart");
    // -1 means not seen yet, as 0 is a valid frame number.
    int down = -1, moved = -1;
    for (int f = 0; f < 240; ++f) {
        t.Frames(1);
        if (down < 0 && eng::Touch::fingerCount() == 1) down = f;
        if (moved < 0 && hms->HorizontalPos != 0.0f) moved = f;
    }
    ASSERT_GE(down, 0);
    ASSERT_GE(moved, 0) << "the runner was never steered";
    // Frames to seconds at 60 a second: finger down at frame 2 and first movement at frame 32 give
    // 30 / 60 = 0.5.
    const double reaction = (moved - down) / 60.0;
    if (clumsy) {
        // With the next line this allows 15 to 66 frames; the resting place may then lie between
        // 1.19 and 1.81.
        EXPECT_GE(reaction, 0.25) << "seed " << seed;
        EXPECT_LE(reaction, 1.1) << "seed " << seed;
        EXPECT_NEAR(hms->HorizontalPos, 1.5f, 0.31f) << "seed " << seed;
    } else {
        // At most 5 frames, as 6 / 60 is already 0.1.
        EXPECT_LT(reaction, 0.1);
        EXPECT_NEAR(hms->HorizontalPos, 1.5f, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, BotHand,
                         ::testing::Values(std::make_tuple(Vantorix::Debug::BotStyle::Claim, uint64_t{0}),
                                           std::make_tuple(Vantorix::Debug::BotStyle::Clumsy, uint64_t{0}),
                                           std::make_tuple(Vantorix::Debug::BotStyle::Clumsy, uint64_t{1}),
                                           std::make_tuple(Vantorix::Debug::BotStyle::Clumsy, uint64_t{7})));

TEST_F(BotScene, ReportListsTheLevelAndItsLastPhase) {
    const std::string path = t.assets() + "/report.json";
    auto* report = static_cast<Vantorix::Debug::RunReport*>(t.rt().AddModule(std::make_unique<Vantorix::Debug::RunReport>(path)));
    Vantorix::Managers::EventManager::TriggerEvent("PlayStart");
    t.Frames(2);
    // The state changes after some frames of the run, so lastState has to follow the change and
    // not keep the first state seen.
    runner->SetState(GameState::Simulation);
    t.Frames(2);
    ASSERT_TRUE(report->Write());
    const auto doc = nlohmann::json::parse(std::ifstream(path));
    ASSERT_EQ(doc["levels"].size(), 1u);
    EXPECT_EQ(doc["levels"][0]["lastState"], "Simulation");
    EXPECT_TRUE(doc["levels"][0]["gates"].is_array());
    EXPECT_FALSE(std::filesystem::exists(eng::Files::TempPathFor(path)));

    std::string err;
    // The path is a folder, which cannot be written as a file, and the message has to name the
    // --report option.
    EXPECT_FALSE(Vantorix::Debug::RunReport::CheckWritable(t.assets(), &err));
    EXPECT_NE(err.find("--report"), std::string::npos);
    EXPECT_FALSE(Vantorix::Debug::RunReport::CheckWritable(t.assets() + "/no/such/folder/r.json", &err));
    EXPECT_TRUE(Vantorix::Debug::RunReport::CheckWritable(t.assets() + "/fresh.json", &err));
    EXPECT_FALSE(std::filesystem::exists(t.assets() + "/fresh.json")) << "the check leaves no file behind";
}

namespace {
// Levels made in code: a runner with its trigger handler in a scene of its own.
struct ReportScene : ::testing::Test {
    testing_support::TestRuntime t{"report"};
    Runner* runner = nullptr;
    RunnerCollisionController* collisions = nullptr;

    // Makes the new scene active first, so that the objects created next go into it and leave with
    // it on unload. runner and collisions are overwritten and point into the latest level.
    void Level(const std::string& name) {
        eng::SceneManager::SetActiveScene(eng::SceneManager::CreateScene(name));
        auto* root = eng::GameObject::Create("Runner");
        runner = root->AddComponent<Runner>();
        collisions = eng::GameObject::Create("Character", root->transform())->AddComponent<RunnerCollisionController>();
        collisions->_runner = runner;
    }
    // Calls the trigger handler directly, so no movement or physics step is needed. Level must
    // have run first, since collisions is null until then.
    void PassGate(EGateType type, float value) {
        auto* go = eng::GameObject::Create("Gate");
        go->tag("Gate");
        auto* g = go->AddComponent<DynamicGateBase>();
        g->_gateType = type;
        g->_currentValue = value;
        collisions->OnTriggerEntered(*go->AddComponent<eng::BoxCollider>());
    }
};
} // namespace

// Both runs use the scene name Level01, so the name alone cannot tell the entries apart. The first
// ends in Runner with two gates, in the order passed; the second ends in Simulation with one.
TEST_F(ReportScene, OneEntryPerLevelPlayedEachWithItsOwnGates) {
    const std::string path = t.assets() + "/report.json";
    auto* report = static_cast<Vantorix::Debug::RunReport*>(t.rt().AddModule(std::make_unique<Vantorix::Debug::RunReport>(path)));
    Level("Level01");
    t.Frames(1);
    PassGate(EGateType::Range, 3);
    PassGate(EGateType::Year, 10);
    runner->SetState(GameState::Runner);
    t.Frames(2);
    // The same level again (a replay) is a level of its own in the report.
    eng::SceneManager::UnloadSceneAsync("Level01");
    // Unloading is asynchronous: frames have to pass before the old scene is gone and its name can
    // be used again.
    t.Frames(3);
    ASSERT_EQ(eng::SceneManager::GetSceneByName("Level01"), nullptr);
    Level("Level01");
    t.Frames(1);
    PassGate(EGateType::FireRate, 2);
    runner->SetState(GameState::Simulation);
    t.Frames(2);
    ASSERT_TRUE(report->Write());
    const auto doc = nlohmann::json::parse(std::ifstream(path));
    ASSERT_EQ(doc["levels"].size(), 2u) << doc.dump();
    const auto& first = doc["levels"][0];
    const auto& second = doc["levels"][1];
    EXPECT_EQ(first["scene"], "Level01");
    ASSERT_EQ(first["gates"].size(), 2u);
    EXPECT_EQ(first["gates"][0]["type"], "Range");
    EXPECT_EQ(first["gates"][0]["value"], 3.0);
    EXPECT_EQ(first["gates"][1]["type"], "Year");
    EXPECT_EQ(first["lastState"], "Runner");
    ASSERT_EQ(second["gates"].size(), 1u);
    EXPECT_EQ(second["gates"][0]["type"], "FireRate");
    EXPECT_EQ(second["lastState"], "Simulation");
}

// The track counts go to the level they happened in: a replayed level starts from zero.
TEST_F(ReportScene, TrackCountsArePerLevel) {
    const std::string path = t.assets() + "/report.json";
    auto* report = static_cast<Vantorix::Debug::RunReport*>(t.rt().AddModule(std::make_unique<Vantorix::Debug::RunReport>(path)));
    ++TrackTally::Get().crashes["Enemy"]; // before any level: counted nowhere
    Level("Level01");
    t.Frames(1);
    TrackTally& tally = TrackTally::Get();
    ++tally.crashes["RunnerObstacle"];
    ++tally.crashes["Enemy"];
    tally.coinsPickedUp += 2;
    tally.coinsFromPickups += 20;
    tally.barriersBroken += 1;
    // Lets the report see these counts while the level is still loaded.
    t.Frames(1);
    eng::SceneManager::UnloadSceneAsync("Level01");
    t.Frames(3);
    Level("Level01");
    t.Frames(1);
    tally.ropesCut += 2;
    tally.ropeBarriersCut += 1;
    t.Frames(1);
    ASSERT_TRUE(report->Write());
    const auto doc = nlohmann::json::parse(std::ifstream(path));
    ASSERT_EQ(doc["levels"].size(), 2u);
    const auto& a = doc["levels"][0];
    const auto& b = doc["levels"][1];
    // Compares the whole object, so an extra name would fail too. Enemy is 1 and not 2, because
    // the crash before the level is left out.
    EXPECT_EQ(a["crashes"], (nlohmann::json{{"Enemy", 1}, {"RunnerObstacle", 1}}));
    EXPECT_EQ(a["coinsPickedUp"], 2);
    EXPECT_EQ(a["coinsFromPickups"], 20.0);
    EXPECT_EQ(a["barriersBroken"], 1);
    EXPECT_EQ(a["ropesCut"], 0);
    EXPECT_EQ(b["crashes"], nlohmann::json::object());
    EXPECT_EQ(b["coinsPickedUp"], 0);
    EXPECT_EQ(b["barriersBroken"], 0);
    EXPECT_EQ(b["ropesCut"], 2);
    EXPECT_EQ(b["ropeBarriersCut"], 1);
    EXPECT_EQ(b["enemiesKilled"], 0);
}
