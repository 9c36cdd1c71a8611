/*
 * Runs coroutine routines on a component and checks, frame by frame, when a wait ends, what stops
 * a routine and what gets reported. The routines append entries of the form "what@frame" to the
 * component's log, which the tests compare whole or with the frame hook's entries filtered out.
 * The fixture has already run frame 1 when a test body begins, so code before a routine's first
 * wait is stamped @1 and the next frame stepped is 2. Starting a routine runs it at once to that
 * first wait; from there it moves on only as the test steps frames.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"
#include "support/TestRuntime.h"

using namespace eng;
using testing_support::TestRuntime;

namespace {

// A component whose routines write what they did and when into a log.
class Runner : public Component {
public:
    std::vector<std::string> log;
    // Entries with the same number happened in the same frame, and their place in the log gives
    // the order within it.
    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount())); }

    Routine DoWaitFrames(int n) {
        // Each pass costs one frame: started in frame 1 with n = 2, the loop passes frame 2 and
        // the entry is made in frame 3.
        for (int i = 0; i < n; ++i) co_await WaitForNextFrame();
        Mark("frames");
    }
    Routine DoWaitSeconds(double s) {
        co_await WaitForSeconds(s);
        Mark("seconds");
    }
    Routine DoWaitRealtime(double s) {
        co_await WaitForSecondsRealtime(s);
        Mark("realtime");
    }
    Routine DoEndOfFrame() {
        co_await WaitForEndOfFrame();
        Mark("end");
    }
    Routine DoPhysics() {
        co_await WaitForPhysicsStep();
        Mark("physics");
    }
    Routine DoInner() {
        Mark("inner-start");
        co_await WaitForNextFrame();
        Mark("inner-end");
    }
    Routine DoOuter() {
        Mark("outer-start");
        // Suspends this routine until the inner one has finished, then carries on in the very
        // frame in which the inner one ended.
        co_await DoInner();
        Mark("outer-after");
        co_await WaitForNextFrame();
        Mark("outer-end");
    }
    Routine DoForever() {
        for (;;) {
            co_await WaitForNextFrame();
            Mark("tick");
        }
    }
    Routine DoThrowInner() {
        // The wait puts the throw into a later frame, so it happens while the frame is being run
        // and not inside the StartRoutine call.
        co_await WaitForNextFrame();
        throw std::runtime_error("boom");
    }
    Routine DoThrowOuter() {
        co_await DoThrowInner();
        // The exception comes out of the await above, so this entry would show that the outer
        // routine had wrongly carried on.
        Mark("never");
    }
    // Awaits one routine object twice: the second await finds it finished and goes straight on.
    Routine DoAwaitTwice() {
        Routine inner = DoInner();
        co_await inner;
        co_await inner;
        Mark("after-both");
    }
    void OnFrame() override { Mark("frame"); }
};

struct Routines : ::testing::Test {
    TestRuntime t;
    Runner* r = nullptr;
    void SetUp() override {
        r = GameObject::Create("R")->AddComponent<Runner>();
        // Gets the new component's first frame over with, so that the cleared log holds only what
        // a test itself brings about.
        t.Frames(1); // frame 1
        r->log.clear();
    }
    std::vector<std::string> Without(const std::string& what) {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Without("frame") therefore drops "frames@3" as well as "frame@3"; a test that
        // needs the entry of DoWaitFrames has to compare the whole log.
        for (auto& s : r->log)
            if (s.rfind(what, 0) != 0) out.push_back(s);
        return out;
    }
};

} // namespace

TEST_F(Routines, WaitsResumeAtTheirMoment) {
    r->StartRoutine(r->DoWaitFrames(2));
    r->StartRoutine(r->DoEndOfFrame());
    t.Frames(3); // frames 2..4
    // End of frame comes in the frame it was asked in, after the frame hooks; two frame waits
    // end on the second frame after the start, after that frame's hooks.
    EXPECT_EQ(r->log, (std::vector<std::string>{"frame@2", "end@2", "frame@3", "frames@3", "frame@4"}));
}

TEST_F(Routines, SecondsFollowTheTimeScale) {
    r->StartRoutine(r->DoWaitSeconds(0.5));
    r->StartRoutine(r->DoWaitRealtime(0.5));
    // The scale changes after both waits have begun and still counts for the scaled one: 0.5 s of
    // game time now takes 60 frames of 1/60 s, from frame 1 to 61, while the realtime wait ends
    // after 30.
    Time::timeScale(0.5f);
    t.Frames(30, 1.0f / 60.0f); // 0.5 s real, 0.25 s scaled
    EXPECT_EQ(Without("frame"), (std::vector<std::string>{"realtime@31"}));
    t.Frames(30, 1.0f / 60.0f);
    EXPECT_EQ(Without("frame"), (std::vector<std::string>{"realtime@31", "seconds@61"}));
}

TEST_F(Routines, ZeroSecondsWaitsForTheNextFrame) {
    r->StartRoutine(r->DoWaitSeconds(0));
    EXPECT_TRUE(Without("frame").empty());
    t.Frames(1);
    EXPECT_EQ(Without("frame"), (std::vector<std::string>{"seconds@2"}));
}

TEST_F(Routines, PhysicsStepWaitsForAStep) {
    r->StartRoutine(r->DoPhysics());
    // The frame run in SetUp has already put 1/60 s towards the step. The sum here is about 0.0177
    // s, and the 0.01 s frame below brings it to about 0.0277 s, past 0.02.
    t.Frames(1, 0.001f); // 1/60 + 0.001 is still short of one 0.02 s step
    EXPECT_TRUE(Without("frame").empty());
    t.Frames(1, 0.01f);
    EXPECT_EQ(Without("frame"), (std::vector<std::string>{"physics@3"}));
}

TEST_F(Routines, NestedRoutineRunsToItsEndFirst) {
    r->StartRoutine(r->DoOuter());
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer-start@1", "inner-start@1"})) << "runs at once up to its first wait";
    t.Frames(2);
    EXPECT_EQ(Without("frame"),
              (std::vector<std::string>{"outer-start@1", "inner-start@1", "inner-end@2", "outer-after@2", "outer-end@3"}));
}

TEST_F(Routines, StopByHandleAndByDeactivation) {
    RoutineId h = r->StartRoutine(r->DoForever());
    t.Frames(2);
    r->StopRoutine(h);
    t.Frames(2);
    EXPECT_EQ(Without("frame"), (std::vector<std::string>{"tick@2", "tick@3"}));
    EXPECT_FALSE(t.rt().scheduler().IsRunning(h));

    r->log.clear();
    r->StartRoutine(r->DoForever());
    // No frame runs between the two switches, so the deactivation itself has to end the routine;
    // the object is active again for the three frames that follow.
    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
    t.Frames(3);
    EXPECT_TRUE(Without("frame").empty()) << "deactivating stops routines for good";
    EXPECT_EQ(t.rt().scheduler().ActiveCount(), 0u);
}

TEST_F(Routines, HandlesAndRoutinesUsedTwiceOrAfterTheyEnded) {
    // A finished routine awaited again does not run again.
    r->StartRoutine(r->DoAwaitTwice());
    t.Frames(1);
    // "after-both" bears the frame in which the inner routine ended, so the second await costs no
    // frame.
    EXPECT_EQ(Without("frame"), (std::vector<std::string>{"inner-start@1", "inner-end@2", "after-both@2"}));

    // Stopping twice, stopping one that ended, and a stale id that a later routine's slot took.
    RoutineId ended = r->StartRoutine(r->DoWaitFrames(1));
    t.Frames(1);
    EXPECT_FALSE(t.rt().scheduler().IsRunning(ended));
    r->StopRoutine(ended);
    RoutineId later = r->StartRoutine(r->DoForever());
    r->StopRoutine(ended);
    EXPECT_TRUE(t.rt().scheduler().IsRunning(later)) << "a stale id never stops the routine that reused its slot";
    r->StopRoutine(later);
    r->StopRoutine(later);
    EXPECT_EQ(t.rt().scheduler().ActiveCount(), 0u);
    EXPECT_TRUE(t.errors.empty());
}

TEST_F(Routines, DestroyedOwnerEndsItsRoutines) {
    r->StartRoutine(r->DoForever());
    r->StartRoutine(r->DoOuter());
    Object::Destroy(r->gameObject());
    t.Frames(3);
    EXPECT_EQ(t.rt().scheduler().ActiveCount(), 0u);
}

TEST_F(Routines, StoppingAllOfOneComponentSparesItsNeighbour) {
    auto* other = r->gameObject()->AddComponent<Runner>();
    r->StartRoutine(r->DoForever());
    other->StartRoutine(other->DoForever());
    t.Frames(1);
    r->StopAllRoutines();
    // Clearing after frame 2 makes the neighbour's list begin at frame 3, while the stopped
    // component keeps its one tick from before the stop.
    other->log.clear();
    t.Frames(2);
    EXPECT_EQ(Without("frame"), (std::vector<std::string>{"tick@2"}));
    EXPECT_EQ(other->log, (std::vector<std::string>{"frame@3", "tick@3", "frame@4", "tick@4"}));
    EXPECT_EQ(t.rt().scheduler().ActiveCount(), 1u);
    Object::Destroy(other);
    t.Frames(1);
    EXPECT_EQ(t.rt().scheduler().ActiveCount(), 0u) << "destroying the owner ends the rest";
}

TEST_F(Routines, InactiveObjectCannotStartARoutine) {
    r->gameObject()->SetActive(false);
    // A refused start hands back an id that tests as false.
    EXPECT_FALSE(r->StartRoutine(r->DoForever()));
    ASSERT_EQ(t.warnings.size(), 1u);
    EXPECT_NE(t.warnings[0].find("inactive"), std::string::npos);
}

TEST_F(Routines, AThrowingRoutineIsLoggedWithItsStackAndStopped) {
    r->StartRoutine(r->DoThrowOuter());
    t.Frames(3);
    ASSERT_EQ(t.exceptions.size(), 1u);
    EXPECT_EQ(t.exceptions[0], "boom");
    EXPECT_NE(t.stacks[0].find("DoThrowInner"), std::string::npos);
    EXPECT_NE(t.stacks[0].find("DoThrowOuter"), std::string::npos);
    EXPECT_TRUE(Without("frame").empty());
    EXPECT_EQ(t.rt().scheduler().ActiveCount(), 0u);
}

TEST_F(Routines, ManyRoutinesResumeInStartOrder) {
    std::vector<int> order;
    struct Counter : Component {
        std::vector<int>* order = nullptr;
        Routine DoOne(int i) {
            co_await WaitForNextFrame();
            order->push_back(i);
        }
    };
    auto* c = r->gameObject()->AddComponent<Counter>();
    // The routines write into this test's local vector through the pointer. They finish within the
    // single frame stepped below, so none is left to write once the vector is gone.
    c->order = &order;
    for (int i = 0; i < 5; ++i) c->StartRoutine(c->DoOne(i));
    t.Frames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}
