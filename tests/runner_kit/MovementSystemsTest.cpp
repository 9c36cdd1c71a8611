/*
 * Checks steering, jumping, flying, speed changes and the choice of a branch at a junction, on the
 * track and systems built by the shared fixture. Steering tests feed finger input and read the
 * target, the sideways position and the yaw frame by frame. Jump, flight and speed tests start a
 * timed routine and then step enough frames to see its ramp, its hold and its return. The numbers
 * rest on fixed frame times, 1/60 s unless a test passes another, so frame counts and speeds must
 * be changed together.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "RunnerKitFixture.h"
#include "platform/animation/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/spline/Spline.h"
#include "runner_kit/ConnectionSelectSystem.h"

using namespace Vantorix::RunnerGenerator;

namespace {
// Euler angles are read here as 0 to 360, so values above 180 are moved down by a full turn: 350
// becomes -10, while 180 stays 180.
float Yaw(eng::GameObject* go) {
    float y = go->transform()->localEulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
}
} // namespace

TEST_F(RunnerKitFixture, FingerDragMovesTheSteeringTargetWithinTheLimits) {
    Build();
    input().PushFingerDown(0, {500, 800});
    // The press gets a frame of its own, so the move that follows is measured from the pressed
    // position.
    t.Frames(1);
    input().PushFingerMove(0, {600, 800});
    t.Frames(1);
    EXPECT_NEAR(hms->HorizontalPos, 1.0f, 1e-5f) << "100 pixels at steering speed 1 is one unit";
    EXPECT_FALSE(hms->m_Active) << "steering input is taken while the run is off";
    t.Frames(3);
    EXPECT_NEAR(hms->HorizontalPos, 1.0f, 1e-5f) << "a resting finger adds nothing";
    // The finger goes 400 pixels further, which would add 4 units to the 1 already there. The
    // target stops at the limit of 2.5.
    input().PushFingerMove(0, {1000, 800});
    t.Frames(1);
    EXPECT_FLOAT_EQ(hms->HorizontalPos, 2.5f);
    // 900 pixels to the left are 9 units, from 2.5 to -6.5, held at -2.5.
    input().PushFingerMove(0, {100, 800});
    t.Frames(1);
    EXPECT_FLOAT_EQ(hms->HorizontalPos, -2.5f);
}

TEST_F(RunnerKitFixture, SmoothingIsAShareOfTheRemainingDistancePerFrame) {
    Build();
    struct Case {
        float smoothing;
        std::vector<float> xs;
    };
    // With smoothing 0.2 the first frame covers 0.2 of the distance 1, and the second 0.2 of the
    // remaining 0.8, which gives 0.36. A share of 0 never moves and a share of 1 arrives in one
    // frame.
    for (const Case& c : {Case{0.2f, {0.2f, 0.36f}}, Case{0.0f, {0.0f, 0.0f}}, Case{1.0f, {1.0f, 1.0f}}}) {
        hms->StartMove();
        hms->m_HorizontalSmoothing = c.smoothing;
        move->transform()->localPosition({0, 0.5f, 0});
        hms->HorizontalPos = 1.0f;
        for (float expected : c.xs) {
            t.Frames(1);
            EXPECT_NEAR(move->transform()->localPosition().x, expected, 1e-5f) << "smoothing " << c.smoothing;
        }
        EXPECT_FLOAT_EQ(move->transform()->localPosition().y, 0.5f);
    }
    // The last case left smoothing at 1, so a system still running could reach its target in a
    // single frame; three frames at 0 show that it has stopped.
    hms->StopMove();
    move->transform()->localPosition({0, 0, 0});
    t.Frames(3);
    EXPECT_EQ(move->transform()->localPosition().x, 0.0f) << "no sideways motion while the run is off";
}

TEST_F(RunnerKitFixture, TurnsTowardTheSideItSteersAndBackTheShortWay) {
    Build();
    hms->StartMove();
    hms->m_RotateSpeed = 6.0f; // 0.1 of the remaining angle per 1/60 s frame
    hms->m_MaxRotateAngle = 30.0f;
    input().PushFingerDown(0, {500, 800});
    t.Frames(1);
    // Any movement to the left aims the turn at the full -30 degrees. One frame covers a tenth of
    // that, hence a yaw of -3.
    input().PushFingerMove(0, {450, 800});
    t.Frames(1);
    EXPECT_LT(hms->rotationY(), 0.0f);
    EXPECT_NEAR(Yaw(rot), -3.0f, 1e-3f);
    t.Frames(1); // the finger rests: no horizontal movement
    EXPECT_EQ(hms->rotationY(), 0.0f);

    // A yaw of 350 counts as -10 and turns up towards 0, not down through 180.
    rot->transform()->localEulerAngles({0, 350, 0});
    // A tenth of the 10 degrees left to 0 takes the yaw from -10 to -9. Treating 350 as a plain
    // number would give 315 instead.
    t.Frames(1);
    EXPECT_NEAR(Yaw(rot), -9.0f, 1e-3f);

    input().PushFingerMove(0, {600, 800});
    t.Frames(1);
    EXPECT_GT(hms->rotationY(), 0.0f);
    input().PushFingerUp(0, {600, 800});
    t.Frames(1);
    EXPECT_EQ(hms->rotationY(), 0.0f) << "lifting the finger ends the turn";
}

TEST_F(RunnerKitFixture, JumpRisesHoldsAndLandsOnTheGround) {
    Build();
    jump->m_JumpSpeed = 2.0f;
    float top = 0;
    move->transform()->localPosition({0, 1.0f, 0}); // mid-flight
    // At speed 2 the ramp's factor reaches 1 after about 30 frames, the hold of 0.5 s takes about
    // 30 more, and the way down is as long as the way up. The 150 frames below cover it with room
    // to spare.
    jump->Jump(2.0f, 0.5f);
    int framesAtTop = 0;
    for (int i = 0; i < 150; ++i) {
        t.Frames(1);
        const float y = move->transform()->localPosition().y;
        EXPECT_GE(y, -1e-6f);
        top = std::max(top, y);
        // Frames within a small tolerance of the height count as the hold. The bound of 25 lies
        // below the expected 30 so that a frame more or less at the edges does not matter.
        if (std::abs(y - 2.0f) < 1e-5f) ++framesAtTop;
    }
    EXPECT_FLOAT_EQ(top, 2.0f);
    EXPECT_GE(framesAtTop, 25) << "holds about half a second at the top";
    EXPECT_FLOAT_EQ(move->transform()->localPosition().y, 0.0f) << "comes down to the ground, not to where it began";
}

TEST_F(RunnerKitFixture, RampsWithACoarseStepStopShortOfTheTarget) {
    Build();
    // Ramps run while their factor is below 1.1: a step of 0.3 applies 0, 0.3, 0.6 and 0.9 and
    // never reaches the target; a step of 0.35 gets a factor of 1.05, clamped to the target.
    struct Case {
        float step; // per 0.1 s frame
        float shareReached;
    };
    // For step 0.3 the next factor would be 1.2, which is not below 1.1, so the ramp ends with 0.9
    // applied: height 1.8 of 2. For 0.35 the factors are 0, 0.35, 0.7 and 1.05, and the last is
    // clamped to 1.
    for (const Case& c : {Case{0.3f, 0.9f}, Case{0.35f, 1.0f}}) {
        move->transform()->localPosition({0, 0, 0});
        jump->m_JumpSpeed = c.step * 10.0f;
        t.Frames(1, 0.1f); // a routine's first step runs at once with the last frame's time
        // The hold of 10 s is far longer than the six frames stepped here, so the height read
        // afterwards is the one the ramp reached and not part of the descent.
        jump->Jump(2.0f, 10.0f);
        float top = 0;
        for (int i = 0; i < 6; ++i) {
            t.Frames(1, 0.1f);
            top = std::max(top, move->transform()->localPosition().y);
        }
        EXPECT_NEAR(move->transform()->localPosition().y, 2.0f * c.shareReached, 1e-5f) << "height, step " << c.step;
        EXPECT_NEAR(top, 2.0f * c.shareReached, 1e-5f) << "never past it, step " << c.step;

        // The change runs from 4 to 8, so a share of 0.9 ends at 7.6 and a full share at 8.
        follower->followSpeed(4.0f);
        speed->m_AccelerationSpeed = c.step * 10.0f;
        t.Frames(1, 0.1f);
        speed->ChangeSpeed(8.0f, 1.0f, false);
        t.Frames(8, 0.1f);
        EXPECT_NEAR(follower->followSpeed(), 4.0f + 4.0f * c.shareReached, 1e-4f) << "speed, step " << c.step;
        // The jump is still in its long hold. It is stopped so that its descent cannot write the
        // height while the next case runs.
        jump->StopAllRoutines();
    }
}

TEST_F(RunnerKitFixture, SpeedChangeIsClampedHeldAndRecovered) {
    Build();
    runner->StartMove();
    speed->m_MinSpeed = 1.0f;
    speed->m_MaxSpeed = 8.0f;
    speed->m_AccelerationSpeed = 2.0f;
    int calls = 0;
    // The request for 10 is held at the maximum of 8. The ramp takes about 33 frames at speed 2
    // and the hold of 2 s another 120, so 150 frames in all are still before the recovery, and 200
    // are past it.
    speed->ChangeSpeed(10.0f, 2.0f, true, [&] { ++calls; });
    t.Frames(40);
    EXPECT_FLOAT_EQ(follower->followSpeed(), 8.0f);
    t.Frames(110); // still inside the 2 s hold
    EXPECT_FLOAT_EQ(follower->followSpeed(), 8.0f);
    EXPECT_EQ(calls, 0);
    t.Frames(50);
    EXPECT_FLOAT_EQ(follower->followSpeed(), 4.0f) << "back to the tuning run speed";
    EXPECT_EQ(calls, 1);

    speed->ChangeSpeed(10.0f, 0.5f, false, [&] { ++calls; });
    t.Frames(200);
    EXPECT_FLOAT_EQ(follower->followSpeed(), 8.0f);
    EXPECT_EQ(calls, 1) << "no callback without recovery";
}

TEST_F(RunnerKitFixture, FlightHoldsUntilLanding) {
    Build();
    fly->m_JumpSpeed = 2.0f;
    // With a duration of 0 and the last argument false the flight does not come down by itself:
    // the height is still 3 after two seconds, and Land has to end it.
    fly->Fly(3.0f, 0.0f, false);
    t.Frames(120);
    EXPECT_FLOAT_EQ(move->transform()->localPosition().y, 3.0f);
    fly->Land();
    t.Frames(60);
    EXPECT_FLOAT_EQ(move->transform()->localPosition().y, 0.0f);
    int cb = 0;
    // With the last argument true the flight lands on its own after the hold and then calls back
    // once.
    fly->Fly(1.0f, 0.5f, true, [&] { ++cb; });
    t.Frames(200);
    EXPECT_FLOAT_EQ(move->transform()->localPosition().y, 0.0f);
    EXPECT_EQ(cb, 1);
}

TEST_F(RunnerKitFixture, JumpsAndTakeOffsTellTheAnimatorTheirSpeedButLandingDoesNot) {
    // The controller declares the JumpSpeed parameter the systems write to. The check for no
    // warnings at the end relies on that.
    t.Write("Resources/Anim/Runner.asset.json", R"({"type": "AnimatorController", "fields": {
        "m_Parameters": [{"m_Name": "JumpSpeed", "m_Type": "Float"}], "m_States": [{"m_Name": "Run", "m_Length": 1}]}})");
    Build();
    auto* anim = runner->gameObject()->AddComponent<eng::Animator>();
    anim->runtimeAnimatorController(eng::Resources::Load<eng::RuntimeAnimatorController>("Anim/Runner"));
    runner->m_Animator = anim;
    jump->m_JumpSpeed = 2.5f;
    fly->m_JumpSpeed = 4.0f;
    jump->Jump(1.0f, 0.1f);
    EXPECT_FLOAT_EQ(anim->GetFloat("JumpSpeed"), 2.5f);
    t.Frames(90);
    fly->Fly(2.0f, 0.0f, false);
    EXPECT_FLOAT_EQ(anim->GetFloat("JumpSpeed"), 4.0f);
    t.Frames(30);
    // The take-off left 4 in the parameter, so it is set to 0 first. A landing that wrote its own
    // speed would then show.
    anim->SetFloat("JumpSpeed", 0.0f);
    fly->Land();
    t.Frames(30);
    EXPECT_FLOAT_EQ(anim->GetFloat("JumpSpeed"), 0.0f) << "a landing leaves the animator alone";
    EXPECT_TRUE(t.warnings.empty()) << t.warnings.front();
}

TEST_F(RunnerKitFixture, TheFollowerTakesTheBranchTheSelectorPicksAtAJunction) {
    Build();
    // The main track forks at its middle point onto one of two side tracks.
    auto* main = runner->m_SplineController->spline();
    auto* left = eng::GameObject::Create("Left")->AddComponent<eng::Spline>();
    auto* right = eng::GameObject::Create("Right")->AddComponent<eng::Spline>();
    for (auto [sp, x] : {std::pair{left, -20.0f}, std::pair{right, 20.0f}}) {
        sp->m_Type = eng::Spline::Type::Linear;
        sp->SetPoints({{{x, 0, 50}}, {{x, 0, 150}}});
    }
    // The fork is the point at z 50, and both side tracks begin at that same z, 20 units to either
    // side. A move past the fork therefore ends at the same z on any of the three tracks, and x
    // tells which one was taken.
    main->SetPoints({{{0, 0, 0}}, {{0, 0, 50}}, {{0, 0, 100}}});
    eng::SplineJunction fork;
    fork.m_PointIndex = 1;
    fork.m_Branches.resize(2);
    fork.m_Branches[0].m_Spline = left;
    fork.m_Branches[1].m_Spline = right;
    main->m_Junctions = {fork};
    main->Rebuild();
    auto* sel = runner->gameObject()->AddComponent<ConnectionSelectSystem>();

    struct Case {
        int index;
        eng::Spline* expected;
        float x;
        size_t errors;
    };
    // An index past the branches is a content fault: reported, and the runner keeps to its track.
    for (const Case& c : {Case{1, right, 20.0f, 0}, Case{0, left, -20.0f, 0}, Case{2, main, 0.0f, 1}}) {
        // Errors, track and position are set anew for each case, as the case before may have left
        // the follower on a side track.
        t.errors.clear();
        sel->m_ConnectionIndex = c.index;
        follower->spline(main);
        // 0.3 of the 100-unit track is z 30, so a move of 40 ends at z 70.
        follower->percent(0.3);
        follower->Move(40.0f); // 20 units to the fork and 20 beyond
        EXPECT_EQ(follower->spline(), c.expected) << "branch " << c.index;
        EXPECT_EQ(t.errors.size(), c.errors) << "branch " << c.index;
        const glm::vec3 at = runner->transform()->position();
        EXPECT_NEAR(at.x, c.x, 1e-3f) << "branch " << c.index;
        EXPECT_NEAR(at.z, 70.0f, 1e-3f) << "the rest of the move goes on along the track taken";
    }
}

TEST_F(RunnerKitFixture, JunctionChoiceOutsideTheBranchesIsReported) {
    Build();
    auto* sel = runner->gameObject()->AddComponent<ConnectionSelectSystem>();
    eng::SplineJunction j;
    j.m_Branches.resize(2);
    sel->m_ConnectionIndex = 1;
    // The selector is called directly here. Indexes 0 and 1 are valid for two branches; 2 gives -1
    // and an error, the answer that goes with the follower staying on its track in the test above.
    EXPECT_EQ(sel->SelectConnectedControlPoint(*follower, j, 0), 1);
    sel->m_ConnectionIndex = 2;
    EXPECT_EQ(sel->SelectConnectedControlPoint(*follower, j, 0), -1);
    EXPECT_EQ(t.errors.size(), 1u);
}
