/*
 * Drives jump, fly and speed pads, and the modifiers that make the same changes without a pad,
 * against one runner and checks the height and speed that result. A touch comes either from
 * running through a pad on the track or from handing the character's collider to OnTriggerEntered.
 * The pad then acts on the runner that collider belongs to, and the change plays out over the
 * following frames as ramp, hold and optional return. Height is read from the move container and
 * speed from the follower, so a test has to step frames between starting an effect and checking
 * it. Problems are read from the fixture's error list.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "RunnerKitFixture.h"
#include "platform/assets/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "runner_kit/FlyEffector.h"
#include "runner_kit/FlyModifier.h"
#include "runner_kit/JumpEffector.h"
#include "runner_kit/JumpModifier.h"
#include "runner_kit/SpeedEffector.h"
#include "runner_kit/SpeedModifier.h"

using namespace Vantorix::RunnerGenerator;

namespace {
// Used twice: as the character's layer and, shifted to 1 << 9 = 512, as the pads' interaction
// mask. The two must agree or no pad would react to the character.
constexpr int kRunnerLayer = 9;

// The fixture's runner with a character that meets track objects as the level's does: a
// kinematic trigger box tagged "Runner" under the rotation container, on the runner layer.
struct Effectors : RunnerKitFixture {
    // Null until SetUp has run. Tests pass it to OnTriggerEntered to stand for a touch by the
    // runner.
    eng::BoxCollider* character = nullptr;

    // Build has to come first, because the character is parented to rot and the settings below go
    // to the speed, jump and fly systems.
    void SetUp() override {
        Build();
        auto* go = eng::GameObject::Create("Character", rot->transform());
        go->tag("Runner");
        go->layer(kRunnerLayer);
        character = go->AddComponent<eng::BoxCollider>();
        character->isTrigger(true);
        // The box reaches from y 0 to 2 and 0.45 to each side in x and z. The pads' boxes cover
        // the same heights, so a runner on the ground meets them.
        character->center({0, 1, 0});
        character->size({0.9f, 2, 0.9f});
        auto* body = go->AddComponent<eng::Rigidbody>();
        body->isKinematic(true);
        body->useGravity(false);
        // These bounds decide two rows of the speed pad table: a result of 0.5 is raised to 1, and
        // a target of 20 is cut to 8.
        speed->m_MinSpeed = 1.0f;
        speed->m_MaxSpeed = 8.0f;
        speed->m_AccelerationSpeed = 2.0f;
        jump->m_JumpSpeed = 2.0f;
        fly->m_JumpSpeed = 2.0f;
        t.Frames(1);
    }

    // Local to the container's parent, so only the lift shows here and not the runner's progress
    // along the track.
    float Height() const { return move->transform()->localPosition().y; }

    // A pad on the track at z, or beside it (touched by hand) when no z is given.
    template <class T>
    T* Pad(float z = -1.0f) {
        // Any negative z means "beside the track", at x 30, where the runner never passes. A pad
        // therefore can't be placed on the track at a negative z, and one at 0 counts as on it.
        auto* go = eng::GameObject::Create("Pad");
        go->transform()->position(z < 0 ? glm::vec3(30, 0, 0) : glm::vec3(0, 0, z));
        auto* box = go->AddComponent<eng::BoxCollider>();
        box->isTrigger(true);
        box->center({0, 1, 0});
        box->size({2.4f, 2, 1});
        auto* e = go->AddComponent<T>();
        e->m_Colliders.emplace_back(box);
        // Layer and tag are both set to match the character. A test that wants a pad to ignore or
        // mishandle a touch has to vary something else.
        e->m_InteractionLayers = 1 << kRunnerLayer;
        e->m_InteractionTags = {"Runner"};
        return e;
    }
};
} // namespace

// The runner runs at 4 units a second through a jump pad 6 units down the track: it stays on
// the ground until it reaches the pad, rises to the pad's height, holds it and lands, once.
TEST_F(Effectors, AJumpPadOnTheTrackLiftsTheRunnerOnceAndLandsIt) {
    auto* pad = Pad<JumpEffector>(6.0f);
    pad->m_JumpHeight = 2.0f;
    pad->m_EffectDuration = 0.3f;
    runner->StartMove();
    float top = 0, zAtTakeOff = -1;
    int framesAtTop = 0, takeOffs = 0;
    float last = 0;
    for (int i = 0; i < 150; ++i) { // 3 s
        t.Frames(1, 0.02f);
        const float y = Height();
        // Counts only the change from exactly 0 to above 0, so a second lift after landing would
        // raise the count to 2.
        if (last == 0 && y > 0) {
            ++takeOffs;
            zAtTakeOff = runner->transform()->position().z;
        }
        if (std::abs(y - 2.0f) < 1e-5f) ++framesAtTop;
        top = std::max(top, y);
        last = y;
    }
    // The pad's box starts at z 5.5 and the character's front is 0.45 ahead of its centre, so
    // contact is expected near z 5.05. The bounds of 4.5 and 6.5 leave room for the step size.
    EXPECT_EQ(takeOffs, 1);
    EXPECT_GT(zAtTakeOff, 4.5f) << "not before the pad";
    EXPECT_LT(zAtTakeOff, 6.5f);
    EXPECT_FLOAT_EQ(top, 2.0f);
    // 0.3 s at 0.02 s a frame is 15 frames; 14 allows for one lost at the edge of the hold.
    EXPECT_GE(framesAtTop, 14) << "holds about 0.3 s at the top";
    EXPECT_FLOAT_EQ(Height(), 0.0f) << "lands";
    EXPECT_GT(runner->transform()->position().z, 11.0f) << "runs on meanwhile";
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(t.errors.empty()) << t.errors.front();
}

TEST_F(Effectors, SomethingThatIsNotPartOfARunnerGetsOnlyTheInteractableStep) {
    auto* pad = Pad<JumpEffector>();
    pad->m_Container = eng::GameObject::Create("Look", pad->transform());
    pad->m_DestroyOnInteraction = true;
    // Tag and layer match what the pad accepts, but the object has no runner above it. That leaves
    // the missing runner as the only difference from a real touch.
    auto* stray = eng::GameObject::Create("Stray");
    stray->tag("Runner");
    stray->layer(kRunnerLayer);
    pad->OnTriggerEntered(*stray->AddComponent<eng::BoxCollider>());
    t.Frames(30);
    EXPECT_FALSE(pad->m_Container->activeSelf()) << "the pad still hides";
    EXPECT_EQ(Height(), 0.0f);
    // A touch without a runner is an ordinary case and logs nothing, unlike a runner that lacks
    // the needed system.
    EXPECT_TRUE(t.errors.empty());
}

TEST_F(Effectors, FlyPadHoldsTheHeightAndLandsOnlyWithRecovery) {
    for (bool recover : {true, false}) {
        auto* pad = Pad<FlyEffector>();
        pad->m_JumpHeight = 3.0f;
        pad->m_EffectDuration = 1.0f;
        pad->m_Recover = recover;
        pad->OnTriggerEntered(*character);
        t.Frames(45); // rise of 0.5 s
        EXPECT_FLOAT_EQ(Height(), 3.0f) << "recover " << recover;
        t.Frames(45); // inside the 1 s hold
        EXPECT_FLOAT_EQ(Height(), 3.0f) << "recover " << recover;
        t.Frames(60);
        EXPECT_FLOAT_EQ(Height(), recover ? 0.0f : 3.0f) << "recover " << recover;
        // The pass without recovery ends at height 3, so the runner is brought down by hand to
        // leave nothing raised.
        fly->Land();
        t.Frames(60);
    }
}

// The table of speed pads met at the run speed of 4 by a speed system bounded to 1..8.
TEST_F(Effectors, SpeedPadsChangeTheSpeedByTheirOperatorAndRestoreIt) {
    using Op = SpeedEffector::Operator;
    struct Case {
        Op op;
        float value;
        bool continuous;
        float reached;
    };
    // From 4: times 1.5 is 6, plus 1 is 5, minus 3.5 is 0.5 and held at the lower bound 1, divided
    // by 2 is 2, and a set value of 20 is held at 8.
    for (const Case& c :
         {Case{Op::Multiply, 1.5f, false, 6.0f}, Case{Op::Multiply, 1.5f, true, 6.0f}, Case{Op::Add, 1.0f, false, 5.0f},
          Case{Op::Subtract, 3.5f, false, 1.0f}, Case{Op::Divide, 2.0f, false, 2.0f}, Case{Op::Equality, 20.0f, false, 8.0f}}) {
        SCOPED_TRACE(eng::EnumName(c.op) + " " + std::to_string(c.value) + (c.continuous ? " continuous" : ""));
        // Every row counts on starting from 4. The continuous row leaves the speed at 6, and the
        // Add row after it would reach 7 instead of 5 if the run speed were not restored here.
        runner->StartMove();
        auto* pad = Pad<SpeedEffector>();
        pad->m_Operator = c.op;
        pad->m_Speed = c.value;
        pad->m_Continuous = c.continuous;
        pad->m_EffectDuration = 1.0f;
        pad->OnTriggerEntered(*character);
        t.Frames(40); // a ramp of 0.5 s
        EXPECT_FLOAT_EQ(follower->followSpeed(), c.reached);
        t.Frames(40); // inside the hold
        EXPECT_FLOAT_EQ(follower->followSpeed(), c.reached);
        t.Frames(60);
        // A continuous pad keeps its speed once the duration is over; the others return to the run
        // speed.
        EXPECT_FLOAT_EQ(follower->followSpeed(), c.continuous ? c.reached : 4.0f);
        pad->gameObject()->SetActive(false);
    }
    EXPECT_TRUE(t.errors.empty()) << t.errors.front();
}

TEST_F(Effectors, ASpeedPadDividingByZeroLeavesTheSpeedAndSaysWhy) {
    runner->StartMove();
    auto* pad = Pad<SpeedEffector>();
    pad->m_Operator = SpeedEffector::Operator::Divide;
    pad->m_Speed = 0.0f;
    pad->OnTriggerEntered(*character);
    t.Frames(60);
    EXPECT_FLOAT_EQ(follower->followSpeed(), 4.0f);
    // ASSERT ends the test here if the count is wrong, so errors[0] below is never read from an
    // empty list.
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_NE(t.errors[0].find("SpeedEffector 'Pad'"), std::string::npos) << t.errors[0];
    EXPECT_NE(t.errors[0].find("Divide"), std::string::npos) << t.errors[0];
}

TEST_F(Effectors, ARunnerWithoutTheSystemAPadDrivesIsReported) {
    // Clears only the reference the jump pad needs. The error must name that field so a level
    // author can find it.
    runner->m_JumpSystem = {};
    Pad<JumpEffector>()->OnTriggerEntered(*character);
    t.Frames(30);
    EXPECT_EQ(Height(), 0.0f);
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_NE(t.errors[0].find("m_JumpSystem"), std::string::npos) << t.errors[0];
}

// The shipped pads load, are placed by a level author as templates and work on the track.
TEST_F(Effectors, TheShippedPadTemplatesWorkOnTheTrack) {
    namespace fs = std::filesystem;
    const fs::path src(GAME_ASSETS_DIR);
    fs::copy(src / "templates/Effectors", fs::path(t.assets()) / "templates/Effectors", fs::copy_options::recursive);
    fs::copy(src / "Resources/Effectors", fs::path(t.assets()) / "Resources/Effectors", fs::copy_options::recursive);
    // The pad files were copied in after the fixture was built, so the resource index has to be
    // refreshed before the templates are looked up.
    eng::Resources::Rescan();
    for (const char* name : {"Effectors/JumpPad", "Effectors/FlyPad", "Effectors/SpeedPad"})
        ASSERT_NE(eng::SceneManager::GetTemplate(name), nullptr) << name << ": " << (t.errors.empty() ? "" : t.errors.back());

    eng::Instantiate(eng::SceneManager::GetTemplate("Effectors/SpeedPad"), {0, 0, 4}, glm::quat(1, 0, 0, 0));
    eng::GameObject* jumpPad = eng::Instantiate(eng::SceneManager::GetTemplate("Effectors/JumpPad"), {0, 0, 16}, glm::quat(1, 0, 0, 0));
    // Taken from the placed copy rather than the template, since the copy is the one that
    // animates.
    eng::Transform* jumpPadLook = jumpPad->GetComponent<JumpEffector>()->m_Container->transform();
    eng::Instantiate(eng::SceneManager::GetTemplate("Effectors/FlyPad"), {0, 0, 30}, glm::quat(1, 0, 0, 0));
    runner->StartMove();
    float top = 0, maxSpeed = 0;
    float topBeforeFly = 0, lookPop = 0;
    for (int i = 0; i < 400; ++i) { // 8 s
        t.Frames(1, 0.02f);
        maxSpeed = std::max(maxSpeed, follower->followSpeed());
        top = std::max(top, Height());
        // Measured as the amount above the resting scale of 1, so 0.1 means a stretch of at least
        // a tenth.
        lookPop = std::max(lookPop, jumpPadLook->localScale().y - 1.0f);
        // Stops following top one unit before the fly pad at z 30. Without this cut the fly pad's
        // 3 would hide whether the jump pad reached its own 2.
        if (runner->transform()->position().z < 29.0f) topBeforeFly = top;
    }
    EXPECT_FLOAT_EQ(maxSpeed, 6.0f) << "the speed pad multiplies the run speed by 1.5";
    EXPECT_FLOAT_EQ(topBeforeFly, 2.0f) << "the jump pad";
    EXPECT_FLOAT_EQ(top, 3.0f) << "the fly pad";
    EXPECT_GT(lookPop, 0.1f) << "the jump pad pops when passed";
    EXPECT_FLOAT_EQ(jumpPadLook->localScale().y, 1.0f) << "and settles";
    EXPECT_TRUE(t.errors.empty()) << t.errors.front();
}

// ---- modifiers

TEST_F(Effectors, SpeedUpRampsToTheBoundAndBackToTheRunSpeed) {
    auto* mod = runner->gameObject()->AddComponent<SpeedModifier>();
    mod->m_MinSpeed = 1.0f;
    mod->m_MaxSpeed = 8.0f;
    mod->m_AccelerationSpeed = 2.0f;
    mod->m_Recover = true;
    runner->StartMove();
    t.Frames(1);
    mod->SpeedUp();
    t.Frames(40);
    EXPECT_FLOAT_EQ(follower->followSpeed(), 8.0f);
    t.Frames(100); // 2 s hold from the end of the ramp
    EXPECT_FLOAT_EQ(follower->followSpeed(), 8.0f);
    t.Frames(60);
    EXPECT_FLOAT_EQ(follower->followSpeed(), 4.0f);

    mod->m_Recover = false;
    int calls = 0;
    // The target 1.5 lies inside the modifier's 1 to 8 and is reached unchanged. With recovery off
    // the callback is not called, even long after the 0.5 s duration.
    mod->StartModify(1.5f, 0.5f, [&] { ++calls; });
    t.Frames(200);
    EXPECT_FLOAT_EQ(follower->followSpeed(), 1.5f) << "stays without recovery";
    EXPECT_EQ(calls, 0);
}

TEST_F(Effectors, JumpAndFlyModifiersMoveTheHeightAndCallBack) {
    auto* jumpMod = runner->gameObject()->AddComponent<JumpModifier>();
    auto* flyMod = runner->gameObject()->AddComponent<FlyModifier>();
    jumpMod->m_JumpSpeed = 2.0f;
    flyMod->m_JumpSpeed = 2.0f;
    // Set to a known state so the check on m_LastState below can show that the fly modifier
    // records the state it found when it started.
    runner->m_AnimState = Runner::AnimationState::Walking;
    t.Frames(1);
    int jumped = 0, flown = 0;
    jumpMod->StartModify(2.0f, 0.5f, [&] { ++jumped; });
    t.Frames(40);
    EXPECT_FLOAT_EQ(Height(), 2.0f);
    t.Frames(80);
    EXPECT_FLOAT_EQ(Height(), 0.0f);
    // The callback has run once by the time the runner is back on the ground, not once per frame
    // or per phase.
    EXPECT_EQ(jumped, 1);

    flyMod->StartModify(3.0f, 0.5f, true, [&] { ++flown; });
    EXPECT_EQ(flyMod->m_LastState, Runner::AnimationState::Walking);
    t.Frames(40);
    EXPECT_FLOAT_EQ(Height(), 3.0f);
    t.Frames(80);
    EXPECT_FLOAT_EQ(Height(), 0.0f);
    EXPECT_EQ(flown, 1);

    // Through the dictionary, as any caller would start one.
    flyMod->StartModify(BaseModifier::Params{{"Height", 1.0f}, {"Duration", 0.0f}, {"Recover", false}}, {});
    // The hold is 0, so only the missing recovery can be what keeps the height at 1.
    t.Frames(60);
    EXPECT_FLOAT_EQ(Height(), 1.0f) << "without recovery it stays up";
    EXPECT_TRUE(t.errors.empty()) << t.errors.front();
}

// A dictionary without a key its modifier reads, with another type or with a number that would
// corrupt the height or the speed: one error naming the key, nothing moves, no callback.
TEST_F(Effectors, ModifiersRefuseBadDictionaries) {
    auto* jumpMod = runner->gameObject()->AddComponent<JumpModifier>();
    auto* flyMod = runner->gameObject()->AddComponent<FlyModifier>();
    auto* speedMod = runner->gameObject()->AddComponent<SpeedModifier>();
    runner->StartMove();
    t.Frames(1);
    using P = BaseModifier::Params;
    // Each row spoils a single entry and keeps the rest valid, so the one expected error can only
    // come from that entry. An int 1 is refused as a boolean, although an int is accepted where a
    // number is read.
    struct Case {
        BaseModifier* mod;
        P params;
        const char* expected;
    };
    const float nan = std::nanf("");
    for (const Case& c : {Case{jumpMod, P{{"Duration", 1.0f}}, "JumpModifier 'Runner': parameter \"Height\" is missing"},
                          Case{jumpMod, P{{"Height", std::string("2")}, {"Duration", 1.0f}}, "\"Height\" is not a number"},
                          Case{flyMod, P{{"Height", 2.0f}, {"Duration", 1.0f}, {"Recover", 1}}, "\"Recover\" is not a boolean"},
                          Case{flyMod, P{{"Height", nan}, {"Duration", 1.0f}, {"Recover", true}}, "\"Height\" is not a finite number"},
                          Case{speedMod, P{{"Speed", std::numeric_limits<float>::infinity()}, {"Duration", 1.0f}},
                               "SpeedModifier 'Runner': parameter \"Speed\" is not a finite number"}}) {
        SCOPED_TRACE(c.expected);
        // Drops the previous row's error; otherwise the count of one would fail from the second
        // row on.
        t.errors.clear();
        int calls = 0;
        c.mod->StartModify(c.params, [&] { ++calls; });
        t.Frames(120);
        EXPECT_EQ(Height(), 0.0f);
        EXPECT_FLOAT_EQ(follower->followSpeed(), 4.0f);
        EXPECT_EQ(calls, 0);
        ASSERT_EQ(t.errors.size(), 1u);
        EXPECT_NE(t.errors[0].find(c.expected), std::string::npos) << t.errors[0];
    }
    // Numbers may come boxed as any arithmetic type a caller has at hand.
    jumpMod->StartModify(P{{"Height", 1.0}, {"Duration", 0}}, {});
    // Only asks that the rise has begun, which is enough to show that a double and an int were
    // both accepted.
    t.Frames(20);
    EXPECT_GT(Height(), 0.0f);
}

// The run report counts a pad only when it changed the runner's motion: a lift, or a speed
// other than the one the runner had.
TEST_F(Effectors, PadsCountOnlyTheTouchesThatChangedTheRunnersMotion) {
    runner->StartMove();
    auto* jumpPad = Pad<JumpEffector>();
    jumpPad->m_JumpHeight = 2.0f;
    jumpPad->OnTriggerEntered(*character);
    auto* flat = Pad<JumpEffector>();
    // A lift to height 0 changes nothing, so this touch must not be counted.
    flat->m_JumpHeight = 0.0f;
    flat->OnTriggerEntered(*character);
    auto* same = Pad<SpeedEffector>();
    same->m_Operator = SpeedEffector::Operator::Equality;
    // Takes the current speed as its target. No frame runs between the touches, so the speed has
    // not moved since StartMove.
    same->m_Speed = follower->followSpeed();
    same->OnTriggerEntered(*character);
    auto* zero = Pad<SpeedEffector>();
    zero->m_Operator = SpeedEffector::Operator::Divide;
    zero->m_Speed = 0.0f;
    zero->OnTriggerEntered(*character);
    auto* faster = Pad<SpeedEffector>();
    faster->m_Operator = SpeedEffector::Operator::Multiply;
    faster->m_Speed = 1.5f;
    faster->OnTriggerEntered(*character);
    // Five touches, two counted: the lift to 2 and the change from 4 to 6. The whole map is
    // compared, so an extra key or a higher count fails as well.
    const std::map<std::string, int> expected{{"JumpPad", 1}, {"SpeedPad", 1}};
    EXPECT_EQ(BaseEffector::Uses(), expected);
}
