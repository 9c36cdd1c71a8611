/*
 * Plays chains of feedback steps on simulated frames and checks when they start, in which
 * direction and at what intensity. Steps are components on the same object as the player, which
 * finds them there and runs them in the order they were added, or backwards after Revert. A pause
 * step splits the chain: steps beyond it wait until it ends. Recording steps append to the
 * fixture's log, whose times are compared with the moment play began. Time moves only through the
 * runtime's Frames calls, and the global time scale decides which waits advance.
 */
#include <gtest/gtest.h>

#include "platform/feedback/Feedback.h"
#include "platform/feedback/FeedbackSteps.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "support/TestRuntime.h"

using namespace eng;

namespace {

struct Played {
    std::string tag;
    double at;
    bool forward;
    float intensity;
};

// A step that notes when it starts.
struct Mark : Feedback {
    // Points to the fixture's vector and is not owned; it must be set before the step plays, since
    // playing writes through it.
    std::vector<Played>* log = nullptr;
    float duration = 0.0f;
    float FeedbackDuration() const override { return duration; }

protected:
    void CustomPlayFeedback(const glm::vec3&, float intensity) override {
        // Uses the scaled clock, so entries made while the time scale is 0 carry the same time.
        log->push_back({Label, Time::time(), NormalPlayDirection(), intensity});
    }
};

struct Feedbacks : ::testing::Test {
    testing_support::TestRuntime t{"feedback"};
    std::vector<Played> log;
    GameObject* host = nullptr;
    void SetUp() override {
        host = GameObject::Create("Host");
        t.Frames(1, 0.02f);
    }
    // The time scale is global, and two tests stop it; without this, later tests would run on a
    // frozen clock.
    void TearDown() override { Time::timeScale(1.0f); }
    // The order of these calls is the play order, because steps are taken in the order their
    // components were added.
    Mark* Step(const std::string& label, float delay, float duration = 0.0f) {
        auto* m = host->AddComponent<Mark>();
        m->Label = label;
        m->Timing.InitialDelay = delay;
        m->duration = duration;
        m->log = &log;
        return m;
    }
    // Turns absolute log times into offsets from the moment play was called.
    std::vector<std::pair<std::string, double>> Starts(double from) const {
        std::vector<std::pair<std::string, double>> out;
        for (const auto& p : log) out.push_back({p.tag, p.at - from});
        return out;
    }
};

// Waits resume on frame boundaries, so chained waits may each land a frame late.
void ExpectStarts(const std::vector<std::pair<std::string, double>>& got, const std::vector<std::pair<std::string, double>>& want) {
    // A fatal assertion leaves only this helper, but that is enough to keep the loop from indexing
    // past the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, want[i].first) << i;
        // At 0.02 s a frame, 0.05 allows a start to land two frames late.
        EXPECT_NEAR(got[i].second, want[i].second, 0.05) << got[i].first;
    }
}

} // namespace

TEST_F(Feedbacks, StepsPlayInOrderWithTheirDelaysAndBackward) {
    Step("A", 0.0f);
    Step("B", 0.5f);
    host->AddComponent<FeedbackPause>()->PauseDuration = 1.0f;
    Step("C", 0.0f);
    Step("D", 0.2f);
    auto* player = host->AddComponent<FeedbackPlayer>();

    double start = Time::time();
    player->PlayFeedbacks({0, 0, 0}, 0.5f);
    EXPECT_TRUE(player->IsPlaying());
    // The delay of B runs alongside the pause and does not lengthen it: the pause ends at 1.0, C
    // starts then, and D follows 0.2 later, for a total of 1.2.
    EXPECT_FLOAT_EQ(player->TotalDuration(), 1.2f);
    // 80 frames of 0.02 s are 1.6 s, enough to pass the last start at 1.2.
    t.Frames(80, 0.02f);
    ExpectStarts(Starts(start), {{"A", 0.0}, {"B", 0.5}, {"C", 1.0}, {"D", 1.2}});
    EXPECT_TRUE(log[0].forward);
    EXPECT_EQ(log[0].intensity, 0.5f);
    EXPECT_FALSE(player->IsPlaying());

    log.clear();
    player->Revert();
    // Backwards the pause still ends at 1.0 but now holds A and B, and the 0.5 delay of B comes on
    // top, giving 1.5.
    EXPECT_FLOAT_EQ(player->TotalDuration(), 1.5f) << "backward the pause holds B's delay back";
    start = Time::time();
    player->PlayFeedbacks();
    t.Frames(100, 0.02f);
    // From the end: D and C, then the pause holds B and A.
    ExpectStarts(Starts(start), {{"C", 0.0}, {"D", 0.2}, {"A", 1.0}, {"B", 1.5}});
    for (const auto& p : log) EXPECT_FALSE(p.forward) << p.tag;
}

TEST_F(Feedbacks, InactiveStepsStopsAndPausedTime) {
    Mark* a = Step("A", 0.3f);
    Mark* b = Step("B", 0.0f);
    auto* player = host->AddComponent<FeedbackPlayer>();
    // B has no delay, so it would start within the play call itself; an empty log therefore shows
    // that inactive steps are skipped, as well as that A was cancelled.
    b->Active = false;
    player->PlayFeedbacks();
    player->StopFeedbacks(); // cancels A's pending start
    t.Frames(30, 0.02f);
    EXPECT_TRUE(log.empty());
    // Played twice before its delay ran out: the stop cancels both pending starts.
    player->PlayFeedbacks();
    // Only 0.04 s of the 0.3 s delay passes, so the first start is still pending when the second
    // play adds another.
    t.Frames(2, 0.02f);
    player->PlayFeedbacks();
    player->StopFeedbacks();
    t.Frames(30, 0.02f);
    EXPECT_TRUE(log.empty());
    // Without a stop both plays go through.
    player->PlayFeedbacks();
    player->PlayFeedbacks();
    t.Frames(30, 0.02f);
    EXPECT_EQ(log.size(), 2u);
    log.clear();

    // With the game paused, only unscaled steps get past their delay.
    Time::timeScale(0.0f);
    a->Timing.TimescaleMode = TimescaleModes::Unscaled;
    b->Active = true;
    // Gives B a delay on the scaled clock, which stands still, while A counts the same 0.3 s in
    // unscaled time and starts within the 0.6 s of frames.
    b->Timing.InitialDelay = 0.3f;
    player->PlayFeedbacks();
    t.Frames(30, 0.02f);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].tag, "A");

    // A quarter of the way through 0..1 lands a quarter of the way through 10..20, which is 12.5.
    EXPECT_FLOAT_EQ(Feedback::Remap(0.25f, 0, 1, 10, 20), 12.5f);
    EXPECT_FLOAT_EQ(Feedback::Remap(3, 2, 2, 10, 20), 10.0f) << "an empty range does not divide by zero";
    player->DurationMultiplier = 2.0f;
    a->TimeMultiplier = 1.5f;
    // The step's own multiplier and the player's are combined: 0.2 × 1.5 × 2 = 0.6.
    EXPECT_FLOAT_EQ(a->ApplyTimeMultiplier(0.2f), 0.6f);
}

TEST_F(Feedbacks, PlayWhenEnabledAndInitialisation) {
    GameObject* go = GameObject::Create("Popup");
    // The object is switched off while it is assembled, so that enabling happens only after
    // AutoPlayOnEnable is set and the recording step has its log.
    go->SetActive(false);
    auto* m = go->AddComponent<Mark>();
    m->log = &log;
    m->Label = "Show";
    auto* player = go->AddComponent<FeedbackPlayer>();
    player->AutoPlayOnEnable = true;
    go->SetActive(true);
    // No frame has run: both initialisation and the first play happen inside SetActive.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(player->isInitialized());
    EXPECT_EQ(m->Owner(), player);
    EXPECT_EQ(m->ownerObject(), go);
}

TEST_F(Feedbacks, BaseStepsSetActiveFadeAndPunch) {
    GameObject* panel = GameObject::Create("Panel");
    auto* img = panel->AddComponent<Image>();
    auto* setActive = host->AddComponent<FeedbackSetActive>();
    setActive->Targets = {panel};
    setActive->StateOnPlay = FeedbackSetActive::States::Inactive;
    auto* fade = host->AddComponent<FeedbackFadeGraphic>();
    fade->TargetGraphic = img;
    fade->Duration = 0.4f;
    auto* punch = host->AddComponent<FeedbackPunchScale>();
    punch->Target = host->transform();
    punch->Duration = 0.2f;
    punch->Punch = glm::vec3(0.5f);
    auto* player = host->AddComponent<FeedbackPlayer>();

    player->PlayFeedbacks();
    EXPECT_FALSE(panel->activeSelf());
    // The fade applies its starting alpha at once, within the play call, rather than on the next
    // frame.
    EXPECT_FLOAT_EQ(img->color().a, 0.0f);
    t.Frames(5, 0.02f); // 0.1 s: the punch is at its peak
    EXPECT_NEAR(host->transform()->localScale().x, 1.5f, 0.01f);
    // After 0.1 s of a 0.4 s fade the alpha is about 0.25. The image sits on the panel that was
    // just switched off, so the fade must run independently of its target being active.
    EXPECT_NEAR(img->color().a, 0.25f, 0.06f);
    // At this moment the scale is about 1.5. Taking that as the base would leave the host enlarged
    // after the second punch ends.
    player->PlayFeedbacks(); // a second punch mid-way does not grow the base scale
    t.Frames(30, 0.02f);
    EXPECT_EQ(host->transform()->localScale(), glm::vec3(1.0f));
    EXPECT_FLOAT_EQ(img->color().a, 1.0f);

    player->Revert(); // backward: the panel comes back and fades out
    // Makes sure the panel is off beforehand, so that finding it active can only come from the
    // reversed step.
    panel->SetActive(false);
    player->PlayFeedbacks();
    EXPECT_TRUE(panel->activeSelf());
    t.Frames(30, 0.02f);
    EXPECT_FLOAT_EQ(img->color().a, 0.0f);
}

TEST_F(Feedbacks, AnUnscaledPauseHoldsTheLaterStepsWhileTheGameIsPaused) {
    Step("A", 0.0f);
    auto* pause = host->AddComponent<FeedbackPause>();
    pause->PauseDuration = 0.4f;
    pause->Timing.TimescaleMode = TimescaleModes::Unscaled;
    Mark* b = Step("B", 0.0f);
    b->Timing.TimescaleMode = TimescaleModes::Unscaled;
    auto* player = host->AddComponent<FeedbackPlayer>();
    // Set before playing, so no scaled time passes in any of the waits.
    Time::timeScale(0.0f);
    player->PlayFeedbacks();
    // 0.8 s of unscaled time, twice the length of the pause.
    t.Frames(40, 0.02f);
    ASSERT_EQ(log.size(), 2u) << "a scaled wait would never end with the game paused";
    EXPECT_EQ(log[1].tag, "B");
    EXPECT_FALSE(player->IsPlaying()) << "the unscaled steps are done while the game is paused";

    // A scaled pause holds B for as long as the game stays paused.
    log.clear();
    pause->Timing.TimescaleMode = TimescaleModes::Scaled;
    player->PlayFeedbacks();
    t.Frames(40, 0.02f);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].tag, "A");
    EXPECT_TRUE(player->IsPlaying()) << "B is still held";
}

TEST_F(Feedbacks, TheParticlesStepPlaysStopsAndEmitsByIntensity) {
    GameObject* fx = GameObject::Create("Sparks");
    auto* ps = fx->AddComponent<ParticleSystem>();
    // Keeps the system from starting by itself, so the particles counted come from the step.
    ps->m_PlayOnEnable = false;
    // With no speed the particles stay where they were emitted, and their positions can be
    // compared exactly.
    ps->m_StartSpeed = 0.0f;
    ps->m_StartLifetime = 5.0f;
    ps->m_Duration = 0.5f;
    auto* step = host->AddComponent<FeedbackParticles>();
    step->BoundParticles = ps;
    step->Mode = FeedbackParticles::Modes::Emit;
    step->EmitCount = 10;
    step->MoveToPosition = true;
    auto* player = host->AddComponent<FeedbackPlayer>();

    player->PlayFeedbacks({4, 5, 6}, 0.5f);
    EXPECT_EQ(ps->particleCount(), 5) << "ten particles at half intensity";
    EXPECT_EQ(fx->transform()->position(), glm::vec3(4, 5, 6));
    EXPECT_EQ(ps->particles()[0].position, glm::vec3(4, 5, 6));
    step->Timing.ConstantIntensity = true;
    // The full ten are added to the five already alive, which live 5 s while no frame passes.
    player->PlayFeedbacks({0, 0, 0}, 0.5f);
    EXPECT_EQ(ps->particleCount(), 15) << "a constant-intensity step ignores the intensity passed in";

    step->Mode = FeedbackParticles::Modes::Play;
    player->PlayFeedbacks();
    EXPECT_TRUE(ps->isEmitting());
    player->DurationMultiplier = 2.0f;
    // 0.5 s doubled by the player's multiplier gives 1.0.
    EXPECT_FLOAT_EQ(step->FeedbackDuration(), 1.0f) << "the system's duration times the multipliers";
    player->StopFeedbacks();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_GT(ps->particleCount(), 0) << "a stop lets live particles finish";
}

TEST_F(Feedbacks, ResetPutsAPunchedTargetBackAtOnce) {
    auto* punch = host->AddComponent<FeedbackPunchScale>();
    punch->Target = host->transform();
    punch->Duration = 0.4f;
    punch->Punch = glm::vec3(1.0f);
    auto* player = host->AddComponent<FeedbackPlayer>();
    // A base other than 1 shows that the reset restores the scale the target had, not a fixed
    // default.
    host->transform()->localScale(glm::vec3(2.0f));
    player->PlayFeedbacks({0, 0, 0}, 0.5f);
    t.Frames(10, 0.02f); // the middle of the punch: 2 × (1 + 0.5)
    EXPECT_NEAR(host->transform()->localScale().x, 3.0f, 0.05f);
    player->ResetFeedbacks();
    EXPECT_EQ(host->transform()->localScale(), glm::vec3(2.0f));
    // Another 0.4 s, past the point where the punch would have ended, so a routine still running
    // would show.
    t.Frames(20, 0.02f);
    EXPECT_EQ(host->transform()->localScale(), glm::vec3(2.0f)) << "the stopped punch does not come back";
}
