/*
 * Checks the animator's playback, events and transitions, and the curves and gradients beside it.
 * The fixture writes clips and controllers as JSON assets, loads one into an animator, and lets a
 * component on the same object record the events that the clips fire. Tests then set parameters or
 * play a state, step frames of 1/60 s, and compare the state name and the recorded events. The
 * curve and gradient tests need no runtime and evaluate hand-made keys directly.
 */
#include <gtest/gtest.h>

#include "platform/animation/AnimationCurve.h"
#include "platform/animation/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/scene/GameObject.h"
#include "support/TestRuntime.h"

using namespace eng;
using testing_support::TestRuntime;

namespace {

// Receives the release event of the throw animation.
struct Thrower : Component {
    std::vector<float> fired; // state time at each event
    Animator* anim = nullptr;
    void Release() { fired.push_back(anim->stateTime()); }
    void Tagged(const AnimationEvent& e) { tags.push_back(e.stringParameter); }
    std::vector<std::string> tags;
};
// Runs during static initialisation, so both handlers are known before a test starts. The names
// must equal the functionName entries in the clip JSON. One handler takes no argument, the other
// receives the event itself.
const bool registered = [] {
    AnimationEvents::Register<Thrower>("Release", &Thrower::Release);
    AnimationEvents::Register<Thrower>("Tagged", &Thrower::Tagged);
    return true;
}();

// Idle comes first and is the state the figure starts in. Throw falls back to Idle after one full
// loop, while ThrowLoop plays the same clip without a way back, so the timing tests can let it
// run. Grounded starts true, which keeps Idle from going to Fly at once.
const char* kController = R"({"type": "AnimatorController", "fields": {
  "m_Parameters": [
    {"m_Name": "Fire", "m_Type": "Trigger"},
    {"m_Name": "FireRate", "m_Type": "Float", "m_DefaultFloat": 1},
    {"m_Name": "State", "m_Type": "Int"},
    {"m_Name": "Grounded", "m_Type": "Bool", "m_DefaultBool": true}],
  "m_States": [
    {"m_Name": "Idle", "m_Length": 2},
    {"m_Name": "Throw", "m_Clip": {"asset": "Anim/Throw"}, "m_SpeedParameter": "FireRate"},
    {"m_Name": "Dead", "m_Length": 1, "m_Loop": false},
    {"m_Name": "Fly", "m_Length": 1},
    {"m_Name": "ThrowLoop", "m_Clip": {"asset": "Anim/Throw"}, "m_SpeedParameter": "FireRate"}],
  "m_Transitions": [
    {"m_From": "Any", "m_To": "Dead", "m_Conditions": [{"m_Parameter": "State", "m_Mode": "Equals", "m_Threshold": 3}]},
    {"m_From": "Idle", "m_To": "Throw", "m_Conditions": [{"m_Parameter": "Fire", "m_Mode": "If"}]},
    {"m_From": "Idle", "m_To": "Fly", "m_Conditions": [{"m_Parameter": "Grounded", "m_Mode": "IfNot"}]},
    {"m_From": "Throw", "m_To": "Idle", "m_HasExitTime": true, "m_ExitTime": 1}]
}})";

struct Animation : ::testing::Test {
    TestRuntime t;
    Animator* anim = nullptr;
    Thrower* thrower = nullptr;
    void SetUp() override {
        // The assets have to be on disk before the load at the end of SetUp, and the override
        // names Runner as its base.
        t.Write("Resources/Anim/Throw.asset.json", R"({"type": "AnimationClip", "fields": {
            "m_Length": 1, "m_Loop": true, "m_Events": [{"time": 0.25, "functionName": "Release"}]}})");
        t.Write("Resources/Anim/ThrowFast.asset.json", R"({"type": "AnimationClip", "fields": {
            "m_Length": 0.5, "m_Events": [{"time": 0.1, "functionName": "Tagged", "stringParameter": "fast"}]}})");
        t.Write("Resources/Anim/Runner.asset.json", kController);
        t.Write("Resources/Anim/RunnerRifle.asset.json", R"({"type": "AnimatorOverrideController", "fields": {
            "m_Controller": {"asset": "Anim/Runner"},
            "m_Overrides": [{"m_Original": "Throw", "m_Override": {"asset": "Anim/ThrowFast"}}]}})");
        GameObject* go = GameObject::Create("Figure");
        anim = go->AddComponent<Animator>();
        thrower = go->AddComponent<Thrower>();
        thrower->anim = anim;
        anim->runtimeAnimatorController(Resources::Load<RuntimeAnimatorController>("Anim/Runner"));
        ASSERT_EQ(anim->currentStateName(), "Idle");
    }
};

} // namespace

TEST_F(Animation, EventFiresOncePerLoopAtItsTimeScaledBySpeed) {
    anim->Play("ThrowLoop");
    t.Frames(60); // one second, one loop
    ASSERT_EQ(thrower->fired.size(), 1u);
    EXPECT_NEAR(thrower->fired[0], 0.25f, 1.0f / 60 + 1e-4f) << "fires in the frame that passes 0.25 s";
    // Together with the line above this pins the event to the first frame at or after 0.25 s: not
    // early, and at most one frame late.
    EXPECT_GE(thrower->fired[0], 0.25f);
    t.Frames(120);
    EXPECT_EQ(thrower->fired.size(), 3u);

    // Playback speed 2: two loops per second.
    thrower->fired.clear();
    anim->speed(2);
    t.Frames(60);
    EXPECT_EQ(thrower->fired.size(), 2u);
    // The state's speed parameter multiplies too; speed 0 freezes.
    thrower->fired.clear();
    anim->speed(1);
    // State speed and animator speed multiply: 3 times 1 plays the one-second clip three times in
    // 60 frames, so three events.
    anim->SetFloat("FireRate", 3);
    t.Frames(60);
    EXPECT_EQ(thrower->fired.size(), 3u);
    anim->speed(0);
    t.Frames(120);
    EXPECT_EQ(thrower->fired.size(), 3u);
}

TEST_F(Animation, TransitionsOnTriggerIntBoolAndExitTime) {
    t.Frames(10);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->SetTrigger("Fire");
    t.Frames(1);
    EXPECT_EQ(anim->currentStateName(), "Throw");
    EXPECT_FALSE(anim->GetBool("Fire")) << "the transition used the trigger up";
    // 70 frames are about 1.17 s, beyond the clip's one second but short of a second event at 1.25
    // s.
    t.Frames(70); // past the exit time of one loop
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_EQ(thrower->fired.size(), 1u);

    anim->SetBool("Grounded", false);
    t.Frames(1);
    EXPECT_EQ(anim->currentStateName(), "Fly");
    anim->SetInteger("State", 2);
    t.Frames(1);
    EXPECT_EQ(anim->currentStateName(), "Fly");
    anim->SetInteger("State", 3);
    t.Frames(1);
    EXPECT_EQ(anim->currentStateName(), "Dead") << "from any state";
    t.Frames(30);
    EXPECT_EQ(anim->currentStateName(), "Dead") << "no restart while the condition holds";
    // Half a second into the one-second state. If the condition, which still holds, restarted Dead
    // every frame, the time would stay near 0.
    EXPECT_GT(anim->normalizedTime(), 0.4f);
}

TEST_F(Animation, OverrideControllerSwapsTheClipAndKeepsParameters) {
    anim->SetFloat("FireRate", 1);
    anim->SetInteger("State", 1);
    // The override is keyed by the clip, not by the state, so ThrowLoop changes along with Throw.
    // State is set to 1 beforehand because 3 would lead to Dead.
    anim->runtimeAnimatorController(Resources::Load<RuntimeAnimatorController>("Anim/RunnerRifle"));
    EXPECT_EQ(anim->GetInteger("State"), 1);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->Play("ThrowLoop");
    t.Frames(60);
    EXPECT_EQ(thrower->tags, (std::vector<std::string>{"fast", "fast"})) << "the 0.5 s clip loops twice";
    // The replaced clip's Release event must not fire any more.
    EXPECT_TRUE(thrower->fired.empty());
}

TEST_F(Animation, UnknownNamesWarnOnceAndChangeNothing) {
    anim->SetFloat("Speed", 2);
    anim->SetFloat("Speed", 3);
    anim->SetTrigger("FireRate"); // wrong type
    anim->Play("Run");
    // Reading an unknown parameter gives 0 and adds no warning of its own, as the list below
    // shows. The second SetFloat adds none either.
    EXPECT_EQ(anim->GetFloat("Speed"), 0.0f);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_EQ(t.warnings, (std::vector<std::string>{"Animator on 'Figure': SetFloat of parameter 'Speed', which does not exist",
                                                    "Animator on 'Figure': SetTrigger of parameter 'FireRate', which is a float",
                                                    "Animator on 'Figure': Play of state 'Run', which does not exist"}));
}

TEST(Curves, KeyValuesExactAndHermiteBetween) {
    AnimationCurve c;
    c.AddKey({0, 0, 0, 0});
    c.AddKey({1, 1, 2, -1});
    c.AddKey({3, -2, 0, 0});
    // Added last but belongs second, so AddKey has to keep the keys sorted by time. Five calls
    // leave four keys.
    c.AddKey({0.5f, 4, 0, 0});
    c.AddKey({0.5f, 5, 0, 0}); // a key at the same time replaces the old one
    ASSERT_EQ(c.length(), 4);
    for (const Keyframe& k : c.m_Keys) EXPECT_EQ(c.Evaluate(k.time), k.value) << k.time;
    // Outside the keys the curve holds its first or last value instead of extrapolating.
    EXPECT_EQ(c.Evaluate(-5), 0.0f);
    EXPECT_EQ(c.Evaluate(10), -2.0f);
    // Between 1 (value 1, out -1) and 3 (value -2, in 0), halfway: h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125.
    EXPECT_NEAR(c.Evaluate(2), 0.5f * 1 + 0.125f * 2 * -1 + 0.5f * -2, 1e-6f);
    const AnimationCurve lin = AnimationCurve::Linear(0, 2, 4, 10);
    EXPECT_NEAR(lin.Evaluate(1), 4.0f, 1e-6f);
    // With flat ends the curve is 3t² - 2t³, which at 0.25 is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.25f), 0.15625f, 1e-6f);
    AnimationCurve step;
    // An infinite tangent makes a step: the left value 1 holds until the next key, with no NaN
    // from the Hermite formula.
    step.m_Keys = {{0, 1, 0, INFINITY}, {1, 2, 0, 0}};
    EXPECT_EQ(step.Evaluate(0.9f), 1.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0.0f);
}

TEST(Curves, GradientBlendsColourAndAlpha) {
    Gradient g;
    g.m_ColorKeys = {{Color(1, 0, 0), 0}, {Color(0, 0, 1), 1}};
    // Alpha has its own key times: it falls from 1 to 0 by 0.5 and holds there, while the colour
    // blends on up to 1.
    g.m_AlphaKeys = {{1, 0}, {0, 0.5f}};
    const Color mid = g.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.b, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.a, 0.0f, 1e-6f);
    EXPECT_NEAR(g.Evaluate(0.25f).a, 0.5f, 1e-6f);
    EXPECT_EQ(g.Evaluate(-1), Color(1, 0, 0, 1));
    g.m_Mode = Gradient::Mode::Fixed;
    // Fixed mode takes the next key at or after the time: at 0.3 that is blue at 1 and alpha 0 at
    // 0.5.
    EXPECT_EQ(g.Evaluate(0.3f), Color(0, 0, 1, 0));
    EXPECT_EQ(Gradient().Evaluate(0.5f), Color::white());
}
