/*
 * Plays a small runner scene frame by frame and checks two debug modules against it: a bot that
 * steers by dragging a simulated finger, and a report written as JSON. The fixture builds the
 * event manager, track, runner and bot before each test. A test then adds its gates or the report
 * module, raises PlayStart and steps frames, because steering starts only with the run. Moving the
 * runner to the Simulation state ends the run, which lifts the finger and becomes the last state
 * in the report.
 */
#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/EventManager.h"
#include "debug/AutoPlayer.h"
#include "debug/RunReport.h"
#include "platform/input/Touch.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineFollower.h"
#include "runner/DynamicGateBase.h"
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

    // Start and current value are set alike and the add value is zero, so the gate stands at
    // exactly the number given. The track runs along z from x = 0, so z is the distance ahead and
    // x the sideways offset.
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
        track->SetPoints({{{0, 0, 0}}, {{0, 0, 100}}});
        auto* root = eng::GameObject::Create("Runner");
        auto* follower = root->AddComponent<eng::SplineFollower>();
        follower->spline(track);
        move = eng::GameObject::Create("Movement", root->transform());
        auto* systems = eng::GameObject::Create("Systems", root->transform());
        hms = systems->AddComponent<HorizontalMovementSystem>();
        runner = root->AddComponent<Runner>();
        // The runner gets its parts by hand here, before the first frame. Movement and rotation
        // share one object, so its local x shows the steering.
        runner->m_SplineController = follower;
        runner->m_MovementContainer = move;
        runner->m_RotationContainer = move;
        runner->m_MovementSystem = hms;
        bot = static_cast<Vantorix::Debug::AutoPlayer*>(
            t.rt().AddModule(std::make_unique<Vantorix::Debug::AutoPlayer>()));
        t.Frames(1);
    }
};
} // namespace

TEST_F(BotScene, SteersWithAFingerTowardTheBetterGate) {
    auto* bad = Gate("Bad", EGateType::Range, -3, -1.5f, 12);
    auto* good = Gate("Good", EGateType::Range, 4, 1.5f, 12);
    // Each gate lists the other one, not itself, which makes the two a row to choose from.
    bad->m_RelatedGates.emplace_back(good);
    good->m_RelatedGates.emplace_back(bad);
    t.Frames(5);
    EXPECT_EQ(eng::Touch::fingerCount(), 0) << "no steering before the run";
    Vantorix::Managers::EventManager::TriggerEvent("PlayStart");
    t.Frames(90);
    EXPECT_EQ(bot->target(), good);
    EXPECT_EQ(eng::Touch::fingerCount(), 1) << "steers with one finger held on the screen";
    // The steering target must reach the gate's x within 0.05, while the object that is moved may
    // be 0.1 away.
    EXPECT_NEAR(hms->HorizontalPos, 1.5f, 0.05f) << "the steering target moved only through finger drags";
    EXPECT_NEAR(move->transform()->localPosition().x, 1.5f, 0.1f);

    // Out of the run the finger comes off the screen.
    runner->SetState(GameState::Simulation);
    t.Frames(3);
    EXPECT_EQ(eng::Touch::fingerCount(), 0);
}

TEST_F(BotScene, ReportListsTheLevelAndItsLastPhase) {
    const std::string path = t.assets() + "/report.json";
    // The runtime owns the module. This raw pointer is only borrowed and must not outlive t.
    auto* report = static_cast<Vantorix::Debug::RunReport*>(t.rt().AddModule(std::make_unique<Vantorix::Debug::RunReport>(path)));
    Vantorix::Managers::EventManager::TriggerEvent("PlayStart");
    t.Frames(2);
    runner->SetState(GameState::Simulation);
    t.Frames(2);
    ASSERT_TRUE(report->Write());
    const auto doc = nlohmann::json::parse(std::ifstream(path));
    ASSERT_EQ(doc["levels"].size(), 1u);
    EXPECT_EQ(doc["levels"][0]["lastState"], "Simulation");
    EXPECT_TRUE(doc["levels"][0]["gates"].is_array());
    // No temporary file may remain beside the report after a successful write.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    std::string err;
    // The path is an existing folder, so it cannot be written as a file, and the message must name
    // the option to correct.
    EXPECT_FALSE(Vantorix::Debug::RunReport::CheckWritable(t.assets(), &err));
    EXPECT_NE(err.find("--report"), std::string::npos);
    // A missing parent folder is a refusal too.
    EXPECT_FALSE(Vantorix::Debug::RunReport::CheckWritable(t.assets() + "/no/such/folder/r.json", &err));
    EXPECT_TRUE(Vantorix::Debug::RunReport::CheckWritable(t.assets() + "/fresh.json", &err));
    EXPECT_FALSE(std::filesystem::exists(t.assets() + "/fresh.json")) << "the check leaves no file behind";
}
