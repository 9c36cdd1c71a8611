/*
 * Follows a runner through the phases of a level and checks what each change does to speed,
 * steering, cameras, position and collider. Phases are changed by named events or by SetState, and
 * the effects are read from the components the shared fixture linked to the runner. Some follow at
 * once, others through delayed calls and timed moves, so tests step frames up to just before and
 * just after a deadline. Build comes first in each test, because it creates the event bus and the
 * runner.
 */
#include "data/RemoteVariables.h"
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "RunnerKitFixture.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"
#include "runner_kit/CameraController.h"
#include "runner_kit/Runner.h"

using namespace Vantorix::RunnerGenerator;
using Vantorix::Managers::EventManager;

TEST_F(RunnerKitFixture, PlayStartRunsAndSwitchesToTheRunnerCamera) {
    Build();
    EXPECT_EQ(runner->GetState(), GameState::Entry);
    EXPECT_EQ(follower->followSpeed(), 0.0f) << "the run is stopped until play starts";
    EXPECT_TRUE(camObjects[0]->activeSelf());
    EXPECT_EQ(ActiveCameras(), 1);

    EventManager::TriggerEvent("PlayStart");
    EXPECT_EQ(runner->GetState(), GameState::Runner);
    EXPECT_TRUE(hms->m_Active);
    EXPECT_FLOAT_EQ(follower->followSpeed(), 4.0f);
    EXPECT_TRUE(camObjects[1]->activeSelf());
    EXPECT_EQ(ActiveCameras(), 1);

    const double before = follower->percent();
    t.Frames(60);
    // 4 units in one second are 0.04 of the 100-unit track. The tolerance of 0.002 is 0.2 units,
    // about three frames of travel.
    EXPECT_NEAR(follower->percent() - before, 0.04, 0.002) << "4 units a second on a 100-unit track";

    EventManager::TriggerEvent("PlayEnd");
    EXPECT_FALSE(hms->m_Active);
    EXPECT_EQ(follower->followSpeed(), 0.0f);
}

TEST_F(RunnerKitFixture, EnteringTheMergePhaseCentresOnceAndIgnoresRepeats) {
    Build();
    EventManager::TriggerEvent("PlayStart");
    // y and z get values other than 0 to show that centring changes x and keeps the other two.
    move->transform()->localPosition({1.5f, 0.25f, 0.5f});
    hms->HorizontalPos = 1.5f;
    runner->SetState(GameState::Simulation);
    EXPECT_FALSE(hms->m_Active);
    EXPECT_EQ(follower->followSpeed(), 0.0f);
    EXPECT_EQ(hms->HorizontalPos, 0.0f) << "the steering target is the middle too";
    EXPECT_EQ(cams->activeIndex(), 2);

    // A second call must not start a second centring (which would restart from the current x).
    t.Frames(9); // 0.15 s: about a quarter of the way
    const float xQuarter = move->transform()->localPosition().x;
    // The centring takes 0.6 s, so x should be 1.125 after 9 frames and 0.75 after 18. A restart
    // at this point would give about 0.84 at frame 18, outside the tolerance of 0.05.
    runner->SetState(GameState::Simulation);
    EXPECT_NEAR(xQuarter, 1.5f * 0.75f, 0.05f);
    t.Frames(9);
    EXPECT_NEAR(move->transform()->localPosition().x, 1.5f * 0.5f, 0.05f) << "linear in time";
    t.Frames(20);
    const glm::vec3 p = move->transform()->localPosition();
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 0.25f);
    EXPECT_FLOAT_EQ(p.z, 0.5f);
}

TEST_F(RunnerKitFixture, LeavingTheMergeAreaAdvancesThreePercentThenRuns) {
    Build();
    auto* collisionObject = eng::GameObject::Create("Collision", runner->transform());
    auto* box = collisionObject->AddComponent<eng::BoxCollider>();
    runner->m_RunnerCollisionController = box; // any component on the character's trigger object
    EventManager::TriggerEvent("PlayStart");
    runner->SetState(GameState::Simulation);
    // 40 frames are longer than the 0.6 s centring, so it is over before the exit begins.
    t.Frames(40);
    // A round starting place makes the advance easy to read: 0.40 plus 3 percent of the track is
    // 0.43.
    follower->percent(0.40);

    EventManager::TriggerEvent("SimulationFinished");
    EXPECT_EQ(runner->GetState(), GameState::SimulationExit);
    EXPECT_FALSE(box->enabled()) << "the collider is off from the moment the phase changes";
    EXPECT_EQ(cams->activeIndex(), 3);
    t.Frames(11); // under 0.2 s: still waiting
    EXPECT_DOUBLE_EQ(follower->percent(), 0.40);
    // With the 11 frames before, 49 frames or about 0.82 s have passed, just over the 0.8 s
    // needed. The normal run may then have begun, and a frame of it adds less than 0.001, which
    // the tolerance allows for.
    t.Frames(38); // 0.2 s wait and the 0.6 s move
    EXPECT_NEAR(follower->percent(), 0.43, 0.0015);
    EXPECT_TRUE(hms->m_Active);
    EXPECT_FLOAT_EQ(follower->followSpeed(), 4.0f);

    runner->SetState(GameState::BuggyLevel);
    EXPECT_EQ(cams->activeIndex(), 4);
    EXPECT_EQ(ActiveCameras(), 1);
}

TEST_F(RunnerKitFixture, TheRealCameraShowsEachPhaseThroughItsOwnVirtualCamera) {
    Build();
    auto* collisionObject = eng::GameObject::Create("Collision", runner->transform());
    runner->m_RunnerCollisionController = collisionObject->AddComponent<eng::BoxCollider>();
    t.Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), camObjects[0]->GetComponent<eng::VirtualCamera>()) << "the level opens on the entry camera";
    // The way a level goes: play, merge area, leaving it, the finish line.
    struct Step {
        std::function<void()> act;
        int camera;
    };
    // The number beside each action is both the camera's place in the list and, times 10, the x at
    // which that camera stands.
    const std::vector<Step> steps = {
        {[] { EventManager::TriggerEvent("PlayStart"); }, 1},
        {[&] { runner->SetState(GameState::Simulation); }, 2},
        {[] { EventManager::TriggerEvent("SimulationFinished"); }, 3},
        {[&] { runner->SetState(GameState::BuggyLevel); }, 4},
    };
    for (const Step& s : steps) {
        s.act();
        // The brain takes over the newly active virtual camera when a frame runs, so its choice
        // and position are read after one.
        t.Frames(1);
        EXPECT_EQ(ActiveCameras(), 1);
        EXPECT_EQ(brain->activeVirtualCamera(), camObjects[static_cast<size_t>(s.camera)]->GetComponent<eng::VirtualCamera>())
            << "phase " << eng::EnumName(runner->GetState());
        const glm::vec3 at = brain->transform()->position();
        EXPECT_NEAR(at.x, 10.0f * static_cast<float>(s.camera), 1e-4f) << "the real camera sits where the phase's camera is";
    }
}

TEST_F(RunnerKitFixture, CameraListShorterThanThePhasesLeavesAllOff) {
    Build();
    // Count lies past the five cameras in the list. The controller switches the old camera off and
    // finds none to switch on.
    cams->ChangeCamera(GameState::Count);
    EXPECT_EQ(ActiveCameras(), 0);
    // This goes to the controller alone, so the runner is still in Entry. That makes the SetState
    // below a true repeat; if it acted, the index would go back to 0.
    cams->ChangeCamera(GameState::Runner);
    EXPECT_EQ(cams->activeIndex(), 1);
    // Setting the same phase again changes nothing, not even the camera.
    runner->SetState(GameState::Entry);
    EXPECT_EQ(cams->activeIndex(), 1);
}

TEST_F(RunnerKitFixture, BumpReversesForOneSecondWithoutAJump) {
    Build(false);
    EventManager::TriggerEvent("PlayStart");
    runner->BackwardMovement();
    EXPECT_EQ(follower->direction(), eng::Spline::Direction::Backward);
    // The reversal lasts 60 frames. It is checked at 50 and again at 62, on either side of the
    // end.
    t.Frames(50);
    EXPECT_EQ(follower->direction(), eng::Spline::Direction::Backward);
    EXPECT_EQ(move->transform()->localPosition().y, 0.0f) << "no jump with the tuning flag off";
    t.Frames(12);
    EXPECT_EQ(follower->direction(), eng::Spline::Direction::Forward);
}

TEST_F(RunnerKitFixture, BumpJumpsWhenTheTuningSaysSo) {
    Build(true);
    EventManager::TriggerEvent("PlayStart");
    runner->BackwardMovement();
    // Ten frames are well inside the one-second reversal, so the height seen comes from the jump
    // that goes with the bump.
    t.Frames(10);
    EXPECT_GT(move->transform()->localPosition().y, 0.5f);
}

TEST_F(RunnerKitFixture, BumpAfterTheLevelIsGoneDoesNotTouchIt) {
    Build();
    EventManager::TriggerEvent("PlayStart");
    runner->BackwardMovement();
    eng::Object::Destroy(runner->gameObject());
    t.Frames(90); // the delayed call fires with the runner gone
    EXPECT_TRUE(t.exceptions.empty());
}

TEST_F(RunnerKitFixture, SpeedZoneSetsTheSpeedAtOnceAndStartMoveRestoresIt) {
    Build();
    EventManager::TriggerEvent("PlayStart");
    // The argument is an amount added to the run speed, not a new speed: 4 and -2 give 2.
    runner->SpeedObstacle(-2.0f);
    EXPECT_FLOAT_EQ(follower->followSpeed(), 2.0f);
    runner->StartMove();
    EXPECT_FLOAT_EQ(follower->followSpeed(), 4.0f);
}

TEST_F(RunnerKitFixture, DevelopmentKeysJumpFlyAndLandOnlyWithTheDebugConsole) {
    Build();
    jump->m_JumpHeight = 1.0f;
    jump->m_JumpDuration = 0.0f;
    fly->m_JumpHeight = 3.0f;
    // The key is held for one whole frame. Its release is queued after that frame and is taken in
    // by the next one the caller steps.
    auto press = [&](const char* key) {
        input().PushKeyDown(key);
        t.Frames(1);
        input().PushKeyUp(key);
    };
    auto* rv = Vantorix::Data::Remote::RemoteVariables::Instance();
    ASSERT_NE(rv, nullptr);
    // A player's stray key must not lift the runner over the finish.
    rv->m_Parameters.m_DebugConsole = false;
    press("W");
    press("A");
    t.Frames(30);
    EXPECT_FLOAT_EQ(move->transform()->localPosition().y, 0.0f) << "no development keys without the console";
    rv->m_Parameters.m_DebugConsole = true;
    press("A");
    t.Frames(20);
    EXPECT_GT(move->transform()->localPosition().y, 0.5f) << "A jumps";
    t.Frames(60);
    EXPECT_FLOAT_EQ(move->transform()->localPosition().y, 0.0f);
    press("W");
    t.Frames(60);
    EXPECT_FLOAT_EQ(move->transform()->localPosition().y, 3.0f) << "W flies to the fly height and stays";
    press("S");
    t.Frames(60);
    EXPECT_FLOAT_EQ(move->transform()->localPosition().y, 0.0f) << "S lands";
}
