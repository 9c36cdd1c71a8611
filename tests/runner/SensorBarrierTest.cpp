#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Raycaster.h"
#include "data/TrackTally.h"
#include "platform/render/MeshRenderer.h"
#include "runner/RunnerCollisionController.h"
#include "runner/RunnerWorld.h"
#include "runner/SensorBarrier.h"

using Vantorix::Plugins::Raycaster::Raycaster;
using Vantorix::RunnerGenerator::Runner;

// The shipped sensor wall met by a running character on a straight track.
struct SensorWall : RunnerWorld {
    static constexpr int kRunnerLayer = 9; // as the level frame puts the character
    Runner* runner = nullptr;
    RunnerCollisionController* collisions = nullptr;
    eng::GameObject* character = nullptr;

    // Crashes into blocks and walls raised so far: the cases of a test share one run's tally.
    static int Crashes() {
        const auto& c = TrackTally::Get().crashes;
        const auto it = c.find("RunnerObstacle");
        return it == c.end() ? 0 : it->second;
    }
    static int Raised() { return TrackTally::Get().sensorTriggers; }

    void SetUp() override {
        RunnerWorld::SetUp();
        runner = BuildRunner();
        character = Mover("Runner", {0, 0, 0}, {0.9f, 2.0f, 0.9f});
        character->layer(kRunnerLayer);
        character->transform()->SetParent(runner->m_MovementContainer->transform(), false);
        collisions = character->AddComponent<RunnerCollisionController>();
        collisions->_runner = runner;
        runner->m_RunnerCollisionController = collisions;
        Frames(1);
        runner->SetState(GameState::Runner);
    }
    void Lane(float x) {
        auto* horizontal = dynamic_cast<Vantorix::RunnerGenerator::HorizontalMovementSystem*>(runner->m_MovementSystem.get());
        ASSERT_NE(horizontal, nullptr);
        horizontal->HorizontalPos = x;
        glm::vec3 p = runner->m_MovementContainer->transform()->localPosition();
        runner->m_MovementContainer->transform()->localPosition({x, p.y, p.z});
    }
    SensorBarrier* Wall(float z) { return Spawn<SensorBarrier>("Obstacles/SensorWall", {0, 0, z}); }
    float RunnerZ() const { return character->transform()->position().z; }
    static float WallTop(SensorBarrier* w) {
        float top = -1e9f;
        for (auto* m : w->m_Wall->gameObject()->GetComponentsInChildren<eng::MeshRenderer>()) top = std::max(top, m->bounds().max.y);
        return top;
    }
};

// Runners in three lines at the wall: square on and grazing its edge the sensor sees them in
// time (the wall starts up when the runner is about 10 m off, not sooner), the wall snaps up and the runner
// crashes once; just clear of its edge it is never seen and the wall stays down and harmless.
TEST_F(SensorWall, RisesWhenItsSensorSeesTheRunnerInItsLaneAndNotBefore) {
    struct Case {
        float x;
        bool rises;
    };
    for (const Case& c : {Case{0, true}, Case{-1.3f, true}, Case{1.6f, false}}) {
        SCOPED_TRACE("runner at x " + std::to_string(c.x));
        const int crashesBefore = Crashes(), raisedBefore = Raised();
        runner->m_SplineController->percent(0);
        Lane(c.x);
        SensorBarrier* wall = Wall(30);
        ASSERT_NE(wall, nullptr);
        Frames(60);
        ASSERT_EQ(wall->phase(), SensorBarrier::Phase::Down) << "a runner standing 30 m off is out of range";
        EXPECT_FALSE(wall->m_WallCollider->enabled());
        EXPECT_LT(WallTop(wall), 0.0f) << "down, the wall is under the track";

        stats->_collectedYear = 60;
        runner->StartMove();
        float seenAt = -1;
        for (int i = 0; i < 50 * 15 && RunnerZ() < 40; ++i) {
            Frames(1);
            if (seenAt < 0 && wall->phase() != SensorBarrier::Phase::Down) {
                seenAt = 30 - RunnerZ();
                EXPECT_TRUE(wall->m_WallCollider->enabled()) << "live from the start of the rise";
            }
        }
        if (c.rises) {
            EXPECT_GT(seenAt, 9.0f);
            EXPECT_LT(seenAt, 10.2f);
            EXPECT_EQ(wall->phase(), SensorBarrier::Phase::Up);
            EXPECT_NEAR(WallTop(wall), 1.6f, 0.02f);
            EXPECT_EQ(Crashes() - crashesBefore, 1);
            EXPECT_EQ(stats->_collectedYear, 45);
            EXPECT_EQ(Raised() - raisedBefore, 1);
        } else {
            EXPECT_LT(seenAt, 0.0f);
            EXPECT_EQ(wall->phase(), SensorBarrier::Phase::Down);
            EXPECT_EQ(Crashes(), crashesBefore);
            EXPECT_EQ(Raised(), raisedBefore);
        }
        EXPECT_GT(RunnerZ(), 35) << "the runner got past";
        runner->StopMove();
        eng::Object::Destroy(wall->gameObject());
        Frames(200); // out of any grace
    }
    EXPECT_TRUE(t.errors.empty()) << t.errors.front();
}

// A wall whose sensor is missing, reaches nowhere or without end (from the start or made so
// while it waits) or is taken away while it waits, or a wall without its volume: one error
// naming the wall, and it stays down with the runner square on it.
TEST_F(SensorWall, AFaultySensorIsToldOnceAndTheWallStaysDown) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float range;
        bool dropSensor, destroyLater, dropVolume = false, lateRange = false;
    };
    for (const Case& c :
         {Case{"no sensor", 9, true, false}, Case{"range", nan, false, false}, Case{"range", inf, false, false},
          Case{"range", -3, false, false}, Case{"sensor is gone", 9, false, true}, Case{"no volume", 9, false, false, true}}) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.range));
        t.errors.clear();
        const int crashesBefore = Crashes();
        runner->m_SplineController->percent(0);
        Lane(0);
        SensorBarrier* wall = Wall(20);
        ASSERT_NE(wall, nullptr);
        Raycaster* sensor = wall->m_Sensor.get();
        if (!c.lateRange) sensor->m_MaxDistance = c.range;
        if (c.dropSensor) wall->m_Sensor = {};
        eng::Collider* volume = wall->m_WallCollider.get();
        if (c.dropVolume) wall->m_WallCollider = {};
        Frames(2);
        if (c.destroyLater) eng::Object::Destroy(sensor->gameObject());
        if (c.lateRange) sensor->m_MaxDistance = c.range;
        runner->StartMove();
        for (int i = 0; i < 50 * 8 && RunnerZ() < 28; ++i) Frames(1);
        ASSERT_EQ(t.errors.size(), 1u);
        EXPECT_NE(t.errors[0].find("SensorWall"), std::string::npos) << t.errors[0];
        EXPECT_NE(t.errors[0].find(c.what), std::string::npos) << t.errors[0];
        EXPECT_EQ(wall->phase(), SensorBarrier::Phase::Faulty);
        EXPECT_FALSE(volume->enabled());
        EXPECT_LT(WallTop(wall), 0.0f);
        EXPECT_EQ(Crashes(), crashesBefore);
        if (!c.dropSensor && !c.destroyLater && !c.dropVolume) {
            EXPECT_FALSE(sensor->enabled()) << "a faulty sensor stops casting";
        }
        runner->StopMove();
        eng::Object::Destroy(wall->gameObject());
        Frames(2);
    }
}
