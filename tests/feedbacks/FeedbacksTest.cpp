/*
 * Checks the feedback steps for position, scale, sound, haptics and spawning by playing them over
 * simulated frames and reading what they did to objects, audio and haptic logs. A step is added to
 * a shared host, configured, initialised and only then played, either through the common player or
 * directly with a position and an intensity. Sound and haptics also obey switches in the player
 * data, which the fixture supplies as an asset. The final test leaves the fixture and plays the
 * shipped sound templates from a copy of the game's assets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <set>

#include "data/PlayerData.h"
#include "feedbacks/VantorixFeedbackHaptics.h"
#include "feedbacks/VantorixFeedbackInstantiateObject.h"
#include "feedbacks/VantorixFeedbackPosition.h"
#include "feedbacks/VantorixFeedbackScale.h"
#include "feedbacks/VantorixFeedbackSound.h"
#include "platform/base/Haptics.h"
#include "platform/feedback/SoundEvent.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "support/TestRuntime.h"

using namespace Vantorix::Feedbacks;
using eng::GameObject;
using Vantorix::Data::Local::PlayerData;

namespace {

constexpr float kDt = 0.02f;

// Supplies a host object, helpers that make targets and clips, and a player that exists only after
// the first call to Step.
struct FeedbackSteps : ::testing::Test {
    testing_support::TestRuntime t{"game-feedbacks"};
    GameObject* host = nullptr;
    eng::FeedbackPlayer* player = nullptr;
    void SetUp() override {
        // The asset is written before the first frame so that PlayerData::Instance can supply the
        // settings that the sound and haptic tests switch.
        t.Write("Resources/Programming/Assets/PlayerData.asset.json", R"({"type": "PlayerData"})");
        host = GameObject::Create("Host");
        t.Frames(1, kDt);
    }
    // Frames until `seconds` of game time have passed since `from`.
    void RunTo(double from, double seconds) {
        while (eng::Time::time() - from < seconds - 1e-6) t.Frames(1, kDt);
    }
    // Adds a step to the host and lists it in the player, which is made on the first call. Steps
    // run under the player only after its Initialization, so configure them first. A step added
    // later has to be initialised by itself with the host, as some tests do.
    template <class T>
    T* Step() {
        T* f = host->AddComponent<T>();
        if (!player) player = host->AddComponent<eng::FeedbackPlayer>();
        player->m_Feedbacks.emplace_back(f);
        return f;
    }
    GameObject* Target(const std::string& name, glm::vec3 at = glm::vec3(0.0f)) {
        GameObject* g = GameObject::Create(name);
        g->transform()->position(at);
        return g;
    }
    // Makes a mono clip at 22050 samples a second. The sample count is cut to a whole number, so 2
    // s gives 44100 samples.
    eng::AudioClip* Clip(const std::string& name, float seconds) {
        return eng::AudioClip::Create(name, static_cast<int>(seconds * 22050), 1, 22050);
    }
    // Returns the live settings, so a change here takes effect at the next play.
    Vantorix::Data::Local::GameData& Settings() { return *PlayerData::Instance()->m_Data; }
};

TEST_F(FeedbackSteps, PointToPointMovesEaseEndOnTheDestinationAndCanRunBackward) {
    auto* f = Step<VantorixFeedbackPosition>();
    GameObject* a = Target("A", {0, 0, 0});
    // Mode and duration are left at their defaults. The checks below show the duration: the target
    // is half way at 0.1 s, so a full move takes 0.2 s.
    f->AnimatePositionTargets = {eng::Ref<GameObject>(a)};
    f->DestinationPosition = {2, 0, 0};
    f->SetInactiveOnFinish = true;
    player->Initialization();

    const double start = eng::Time::time();
    player->PlayFeedbacks();
    RunTo(start, 0.1);
    EXPECT_NEAR(a->transform()->position().x, 1.0f, 0.05f) << "the default curve is half way at half the time";
    player->PlayFeedbacks(); // a second play while the first moves is refused
    RunTo(start, 0.3);
    EXPECT_FLOAT_EQ(a->transform()->position().x, 2.0f);
    EXPECT_FALSE(a->activeSelf()) << "deactivated on arrival";

    // Revert turns the player's direction, so the next play runs from the destination back to A.
    // The target was switched off on arrival and must be switched on again for it.
    player->Revert();
    player->PlayFeedbacks();
    EXPECT_TRUE(a->activeSelf()) << "a play activates its target";
    // 20 frames are 0.4 s, well past the move, so the exact end value can be tested.
    t.Frames(20, kDt);
    EXPECT_FLOAT_EQ(a->transform()->position().x, 0.0f) << "backward ends exactly on A";
}

TEST_F(FeedbackSteps, SeveralTargetsStartApartAndEachRaisesTheEvent) {
    auto* f = Step<VantorixFeedbackPosition>();
    std::vector<GameObject*> targets = {Target("T0", {0, 0, 0}), Target("T1", {0, 1, 0}), Target("T2", {0, 2, 0})};
    for (GameObject* g : targets) f->AnimatePositionTargets.emplace_back(g);
    f->Mode = VantorixFeedbackPosition::Modes::ToDestination;
    // In this mode the destination is an offset from each target's own start: T2 begins at (0, 2,
    // 0) and ends at (1, 2, 0).
    f->DestinationPosition = {1, 0, 0};
    std::vector<double> reached;
    // Records the game time of each event, so the test can check the spacing as well as the
    // number.
    f->OnObjReached.AddListener([&] { reached.push_back(eng::Time::time()); });
    player->Initialization();

    const double start = eng::Time::time();
    player->PlayFeedbacks();
    RunTo(start, 0.1);
    EXPECT_GT(targets[0]->transform()->position().x, 0.3f);
    EXPECT_FLOAT_EQ(targets[1]->transform()->position().x, 0.0f) << "the second waits 0.2 s";
    RunTo(start, 1.0);
    ASSERT_EQ(reached.size(), 3u);
    // The events are due at 0.2, 0.4 and 0.6 s, one after each target's wait, the last included.
    // The allowed error grows with the index because the waits follow one another and their delays
    // add up.
    for (int i = 0; i < 3; ++i) {
        // Each chained wait may resume a frame late.
        EXPECT_NEAR(reached[static_cast<size_t>(i)] - start, 0.2 * (i + 1), 0.021 * (i + 1)) << i;
        EXPECT_FLOAT_EQ(targets[static_cast<size_t>(i)]->transform()->position().x, 1.0f) << "relative to its own start";
        EXPECT_FLOAT_EQ(targets[static_cast<size_t>(i)]->transform()->position().y, static_cast<float>(i));
    }

    // One target: no wait, the event at once.
    reached.clear();
    f->AnimatePositionTargets.resize(1);
    player->PlayFeedbacks();
    // No frame has passed since the play, so the event must have been raised inside the call
    // itself.
    EXPECT_EQ(reached.size(), 1u);
}

TEST_F(FeedbackSteps, CommonStartCurveWobbleWithIntensityAndRandomBox) {
    auto* f = Step<VantorixFeedbackPosition>();
    GameObject* a = Target("A", {5, 0, 0});
    GameObject* b = Target("B", {7, 0, 0});
    f->AnimatePositionTargets = {eng::Ref<GameObject>(a), eng::Ref<GameObject>(b)};
    f->AnimateDurationBetweenTargets = 0.0f;
    // A start other than zero replaces the places of both targets, so x = 5 and x = 7 no longer
    // count.
    f->InitialPosition = {1, 1, 1};
    player->Initialization();
    EXPECT_EQ(f->initialPositions()[0], glm::vec3(1, 1, 1)) << "a common start other than zero is used by all";
    EXPECT_EQ(f->initialPositions()[1], glm::vec3(1, 1, 1));

    // AlongCurve on y, intensity 0.5: half the wobble, back to the start at the end.
    auto* w = Step<VantorixFeedbackPosition>();
    GameObject* c = Target("C", {0, 3, 0});
    w->AnimatePositionTargets = {eng::Ref<GameObject>(c)};
    w->Mode = VantorixFeedbackPosition::Modes::AlongCurve;
    w->AnimateY = true;
    w->AnimatePositionDuration = 1.0f;
    w->Initialization(host);
    double start = eng::Time::time();
    w->Play({}, 0.5f);
    RunTo(start, 0.3);
    // At 0.3 of the duration the curve stands at 1, so the full wobble would reach y = 4. Half
    // intensity gives 3 + 0.5 × 1 = 3.5.
    EXPECT_NEAR(c->transform()->position().y, 3.5f, 0.02f);
    RunTo(start, 1.2);
    EXPECT_NEAR(c->transform()->position().y, 3.0f, 1e-4f);
    EXPECT_FALSE(w->IsMoving(0));

    // RandomAtoB in a box of one point.
    auto* r = Step<VantorixFeedbackPosition>();
    GameObject* d = Target("D", {9, 9, 9});
    // No corner of the box is set, so the default applies and the random result is certain.
    r->AnimatePositionTargets = {eng::Ref<GameObject>(d)};
    r->Mode = VantorixFeedbackPosition::Modes::RandomAtoB;
    r->Initialization(host);
    r->Play({}, 1.0f);
    t.Frames(20, kDt);
    EXPECT_EQ(d->transform()->position(), glm::vec3(1, 1, 1));
}

TEST_F(FeedbackSteps, ScaleModesPeakAndEndWhereTheyShould) {
    // The start is the target's scale before the play, and zero and one are the scales that curve
    // values 0 and 1 are mapped to. Peak and end are the scales expected at 30 % and after the
    // finish.
    struct Case {
        const char* name;
        VantorixFeedbackScale::Modes mode;
        float start, zero, one, intensity;
        float peak, end;
    };
    // The default curve peaks at 1.5 and ends at 0. Absolute maps that to 1 + 1.5 × (2 - 1) = 2.5
    // and back to 1. Additive adds the mapped value to the start, 2 + 1.5 = 3.5, and returns to 2.
    // Intensity multiplies the mapped result, so a half gives 1.25 at the peak and 0.5 at the end,
    // not the original scale.
    const Case cases[] = {
        {"absolute defaults", VantorixFeedbackScale::Modes::Absolute, 1, 1, 2, 1, 2.5f, 1.0f},
        {"additive on scale 2", VantorixFeedbackScale::Modes::Additive, 2, 0, 1, 1, 3.5f, 2.0f},
        {"absolute at half intensity", VantorixFeedbackScale::Modes::Absolute, 1, 1, 2, 0.5f, 1.25f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* g = Target(c.name);
        g->transform()->localScale(glm::vec3(c.start));
        // Each case gets a fresh step, so no state of an earlier run carries over.
        auto* f = host->AddComponent<VantorixFeedbackScale>();
        f->AnimateScaleTarget = g->transform();
        f->Mode = c.mode;
        f->RemapCurveZero = c.zero;
        f->RemapCurveOne = c.one;
        f->AnimateScaleDuration = 1.0f; // so that the peak at 30 % falls on a frame
        f->Initialization(host);
        const double start = eng::Time::time();
        f->Play({}, c.intensity);
        RunTo(start, 0.3);
        EXPECT_NEAR(g->transform()->localScale().x, c.peak, 0.01f);
        f->Play({}, c.intensity); // refused while the first runs
        RunTo(start, 1.2);
        EXPECT_FLOAT_EQ(g->transform()->localScale().y, c.end);
        EXPECT_FALSE(f->IsAnimating());
    }
    // A NaN intensity plays as a full one instead of scaling the target to NaN.
    GameObject* g = Target("nan");
    auto* f = host->AddComponent<VantorixFeedbackScale>();
    f->AnimateScaleTarget = g->transform();
    f->AnimateScaleDuration = 1.0f;
    f->Initialization(host);
    const double start = eng::Time::time();
    f->Play({}, std::numeric_limits<float>::quiet_NaN());
    RunTo(start, 0.3);
    // The same peak as the first row of the table, which has the default mapping at full
    // intensity.
    EXPECT_NEAR(g->transform()->localScale().x, 2.5f, 0.01f);
}

TEST_F(FeedbackSteps, ScaleToDestinationOverlapsAndAZeroDurationDoesNotBlockLaterPlays) {
    GameObject* g = Target("G");
    auto* f = host->AddComponent<VantorixFeedbackScale>();
    f->AnimateScaleTarget = g->transform();
    f->Mode = VantorixFeedbackScale::Modes::ToDestination;
    f->RemapCurveZero = 0;
    f->RemapCurveOne = 1;
    // A straight line with a mapping of 0 to 1 makes the expected scale easy to work out: half way
    // from 1 to 0.5 is 0.75. The destination of 0.5 is the step's default.
    f->AnimateScaleX = f->AnimateScaleY = f->AnimateScaleZ = eng::AnimationCurve::Linear(0, 0, 1, 1);
    f->AnimateScaleDuration = 1.0f;
    f->Initialization(host);
    const double start = eng::Time::time();
    f->Play({}, 1.0f);
    RunTo(start, 0.5);
    EXPECT_NEAR(g->transform()->localScale().x, 0.75f, 0.02f) << "falls steadily from 1 towards 0.5";
    RunTo(start, 1.1);
    EXPECT_EQ(g->transform()->localScale(), glm::vec3(0.5f));

    // A zero duration ends at once; the next play with a real duration still runs.
    f->Mode = VantorixFeedbackScale::Modes::Absolute;
    f->RemapCurveZero = 1;
    f->RemapCurveOne = 2;
    // Puts the default curve back, since the straight line set above has no peak to measure.
    f->AnimateScaleX = f->AnimateScaleY = f->AnimateScaleZ = VantorixFeedbackScale::DefaultPop();
    f->AnimateScaleDuration = 0.0f;
    f->Play({}, 1.0f);
    // No frame runs between the two plays, so the first one must have cleared its running state
    // before it returned. Otherwise this play would be refused like any overlapping one.
    f->AnimateScaleDuration = 1.0f;
    const double again = eng::Time::time();
    f->Play({}, 1.0f);
    RunTo(again, 0.3);
    EXPECT_NEAR(g->transform()->localScale().x, 2.5f, 0.01f);
}

TEST_F(FeedbackSteps, SoundPlaysFourWaysBackwardWithIntensityAndHonoursTheSwitch) {
    eng::AudioClip* longClip = Clip("long", 2.0f);
    GameObject* listener = GameObject::Create("Sounds");
    // Receives the sound events. The first step below keeps the default method, which raises an
    // event and does not own an audio source.
    listener->AddComponent<eng::SoundManager>();

    auto* ev = Step<VantorixFeedbackSound>();
    ev->Sfx = longClip;
    auto* pool = Step<VantorixFeedbackSound>();
    pool->Sfx = longClip;
    // The pool's sources are made at initialisation, so method and size have to be set before
    // that.
    pool->PlayMethod = VantorixFeedbackSound::PlayMethods::Pool;
    pool->PoolSize = 2;
    auto* cached = Step<VantorixFeedbackSound>();
    cached->Sfx = longClip;
    cached->PlayMethod = VantorixFeedbackSound::PlayMethods::Cached;
    auto* onDemand = Step<VantorixFeedbackSound>();
    onDemand->Sfx = longClip;
    onDemand->PlayMethod = VantorixFeedbackSound::PlayMethods::OnDemand;
    player->Initialization();
    ASSERT_EQ(pool->pooledSources().size(), 2u);
    EXPECT_EQ(pool->pooledSources()[1]->gameObject()->name(), "PooledAudioSource1");
    ASSERT_TRUE(cached->cachedSource());

    // Counts the plays whose source name begins with the given text. A prefix is needed because
    // pooled sources carry an index, as in PooledAudioSource1.
    auto count = [](const std::string& source) {
        int n = 0;
        for (const auto& r : eng::Audio::played()) n += r.source.rfind(source, 0) == 0;
        return n;
    };
    eng::Audio::ClearPlayed();
    // The three rounds run without a frame between them, so the 2 s clips of the first two still
    // occupy both pooled sources in the third.
    for (int i = 0; i < 3; ++i) {
        pool->Play({}, 1.0f);
        onDemand->Play({}, 1.0f);
    }
    EXPECT_EQ(count("PooledAudioSource"), 2) << "the third is dropped: both pooled sources are busy";
    EXPECT_EQ(count("TempAudio"), 3) << "each on-demand play makes its own source";
    t.Frames(1, kDt);
    EXPECT_TRUE(eng::GameObject::Find("TempAudio"));
    // 110 frames are 2.2 s, just longer than the clip, so the temporary sources must be gone by
    // then.
    t.Frames(110, kDt);
    EXPECT_FALSE(eng::GameObject::Find("TempAudio")) << "destroyed after the clip's length";

    // Backward: the cached source starts at the last sample with a negative pitch; the event
    // carries only the pitch. Intensity scales the volume unless it is held constant.
    eng::Audio::ClearPlayed();
    player->Revert();
    std::vector<float> pitches, volumes;
    // This listener hears only the event-based step, which is why two values are expected although
    // three plays follow. It captures local variables by reference and so must be unregistered
    // before they go out of scope.
    const int id = eng::SoundEvent::Register([&](eng::AudioClip*, eng::AudioMixerGroup*, float v, float p) {
        volumes.push_back(v);
        pitches.push_back(p);
    });
    // Played first so that it is entry 0 of the audio log, which the checks below read.
    cached->Play({}, 0.5f);
    ev->Play({}, 0.5f);
    // With constant intensity the given 0.5 is ignored and the volume stays at 1.
    ev->Timing.ConstantIntensity = true;
    ev->Play({}, 0.5f);
    eng::SoundEvent::Unregister(id);
    ASSERT_FALSE(eng::Audio::played().empty());
    // Backward playback begins at the last valid index, 44099 for this clip, since the sample
    // count itself is one past the end.
    EXPECT_EQ(eng::Audio::played()[0].startSample, longClip->samples() - 1);
    EXPECT_FLOAT_EQ(eng::Audio::played()[0].pitch, -1.0f);
    EXPECT_FLOAT_EQ(eng::Audio::played()[0].volume, 0.5f);
    EXPECT_EQ(pitches, (std::vector<float>{-1.0f, -1.0f}));
    EXPECT_EQ(volumes, (std::vector<float>{0.5f, 1.0f}));
    player->Revert();

    // Sound off: nothing plays and stopping leaves a playing source alone.
    cached->Play({}, 1.0f);
    Settings().m_Settings.m_IsSoundOn = false;
    // The cached source was started while sound was on. Clearing the log now leaves that play out,
    // so the log must stay empty, while the source itself goes on playing through the stop.
    eng::Audio::ClearPlayed();
    for (auto* f : {ev, pool, cached, onDemand}) f->Play({}, 1.0f);
    cached->Stop({}, 1.0f);
    EXPECT_TRUE(eng::Audio::played().empty());
    EXPECT_TRUE(cached->cachedSource()->isPlaying());
}

TEST_F(FeedbackSteps, SoundPicksAtRandomAndMeasuresItsLongestClip) {
    auto* f = Step<VantorixFeedbackSound>();
    f->PlayMethod = VantorixFeedbackSound::PlayMethods::Cached;
    player->Initialization();
    EXPECT_EQ(f->FeedbackDuration(), 0.0f) << "no clip: silent and of no length";
    eng::Audio::ClearPlayed();
    f->Play({}, 1.0f);
    EXPECT_TRUE(eng::Audio::played().empty());

    // The third entry is an empty reference. It adds nothing to the duration but can still be
    // picked.
    f->RandomSfx = {eng::Ref<eng::AudioClip>(Clip("a", 0.4f)), eng::Ref<eng::AudioClip>(Clip("b", 1.2f)), {}};
    // The clip length is rounded to whole samples of about 0.00005 s each, which the tolerance
    // covers.
    EXPECT_NEAR(f->FeedbackDuration(), 1.2f, 1e-4f);
    std::set<std::string> heard;
    int silent = 0;
    // If the three entries are picked evenly, the chance that a given one is missed in 60 plays is
    // (2/3)^60, about 3 in 100 billion, so the test is not at the mercy of luck.
    for (int i = 0; i < 60; ++i) {
        // A play that adds nothing to the log is taken as a silent pick.
        const size_t before = eng::Audio::played().size();
        f->Play({}, 1.0f);
        if (eng::Audio::played().size() == before) ++silent;
        else heard.insert(eng::Audio::played().back().clip);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"a", "b"}));
    EXPECT_GT(silent, 0) << "an absent entry picked plays nothing";
}

TEST_F(FeedbackSteps, HapticsPulseTheirKindUnlessSwitchedOff) {
    auto* f = Step<VantorixFeedbackHaptics>();
    player->Initialization();
    eng::Haptics::Clear();
    const std::pair<VantorixFeedbackHaptics::HapticTypes, eng::HapticType> kinds[] = {
        {VantorixFeedbackHaptics::HapticTypes::Light, eng::HapticType::LightImpact},
        {VantorixFeedbackHaptics::HapticTypes::Selection, eng::HapticType::Selection},
        {VantorixFeedbackHaptics::HapticTypes::Fail, eng::HapticType::Failure},
        {VantorixFeedbackHaptics::HapticTypes::Heavy, eng::HapticType::HeavyImpact},
    };
    for (const auto& [kind, pulse] : kinds) {
        // The kind is changed after initialisation, so the step must read it at each play.
        f->HapticType = kind;
        f->Play({}, 1.0f);
        ASSERT_FALSE(eng::Haptics::Requests().empty());
        EXPECT_EQ(eng::Haptics::Requests().back().type, pulse);
    }
    // Compares the count before and after the play, since the requests made above are still in the
    // log.
    const size_t n = eng::Haptics::Requests().size();
    Settings().m_Settings.m_IsHapticOn = false;
    f->Play({}, 1.0f);
    EXPECT_EQ(eng::Haptics::Requests().size(), n);
}

TEST_F(FeedbackSteps, SpawnWithAndWithoutItsPool) {
    GameObject* tmpl = GameObject::Create("Spark");
    // The template is inactive, so the active copy found below shows that the spawn switches it
    // on.
    tmpl->SetActive(false);
    auto* plain = Step<VantorixFeedbackInstantiateObject>();
    plain->TemplateToInstantiate = tmpl;
    plain->PositionMode = VantorixFeedbackInstantiateObject::PositionModes::WorldPosition;
    plain->TargetPosition = {1, 2, 3};
    plain->VfxPositionOffset = {0, 1, 0};
    auto* pooled = Step<VantorixFeedbackInstantiateObject>();
    pooled->TemplateToInstantiate = tmpl;
    pooled->VfxCreateObjectPool = true;
    pooled->VfxObjectPoolSize = 2;
    // In this mode the position comes from the argument to Play, so the copies appear at (4, 0,
    // 0).
    pooled->PositionMode = VantorixFeedbackInstantiateObject::PositionModes::Script;
    std::vector<GameObject*> spawned;
    // The event is raised even when no object was available, with a null pointer. Listeners must
    // expect that.
    pooled->OnSpawn.AddListener([&](GameObject* g) { spawned.push_back(g); });
    player->Initialization();
    ASSERT_TRUE(pooled->pool());
    EXPECT_EQ(pooled->pool()->gameObject()->name(), "FeedbackObjectPool");

    plain->Play({}, 1.0f);
    ASSERT_TRUE(plain->lastSpawned());
    // World position plus offset: (1, 2, 3) + (0, 1, 0) = (1, 3, 3).
    EXPECT_EQ(plain->lastSpawned()->transform()->position(), glm::vec3(1, 3, 3));

    // Growth is turned off so that the third play finds the pool of two used up. This works only
    // after initialisation, which creates the pool.
    pooled->pool()->PoolCanExpand = false;
    for (int i = 0; i < 3; ++i) pooled->Play({4, 0, 0}, 1.0f);
    ASSERT_EQ(spawned.size(), 3u);
    ASSERT_TRUE(spawned[0] && spawned[1]);
    EXPECT_TRUE(spawned[0]->activeSelf());
    EXPECT_EQ(spawned[1]->transform()->position(), glm::vec3(4, 0, 0));
    EXPECT_EQ(spawned[2], nullptr) << "the pool had none left to give";

    // A second initialisation replaces the pool.
    Vantorix::Plugins::Pool::ObjectPooler* first = pooled->pool();
    pooled->Initialization(host);
    EXPECT_NE(pooled->pool(), first);

    // A mode without its reference is refused with an error, nothing spawned.
    plain->PositionMode = VantorixFeedbackInstantiateObject::PositionModes::LocalPosition;
    // The count is taken first because only the difference matters: the refused play must log
    // exactly one error.
    const size_t errors = t.errors.size();
    plain->Play({}, 1.0f);
    EXPECT_EQ(t.errors.size(), errors + 1);
}

} // namespace

namespace {

// The sound templates shipped for moments that other screens and the merge area play: each
// loads and plays its clip through the scene's sound manager.
TEST(ShippedSoundTemplates, EachPlaysItsClip) {
    testing_support::TestRuntime t{"sound-templates"};
    namespace fs = std::filesystem;
    // GAME_ASSETS_DIR comes from the build. The three folders are copied into the runtime's own
    // asset folder before a template is requested, so loading works on the copy.
    const fs::path src(GAME_ASSETS_DIR);
    for (const char* dir : {"templates/Feedbacks", "Resources/Audio", "audio"})
        fs::copy(src / dir, fs::path(t.assets()) / dir, fs::copy_options::recursive);
    GameObject::Create("Sounds")->AddComponent<eng::SoundManager>();
    // Pairs each template with the clip it must play. The names need not resemble each other:
    // DpsChangeFeedback plays dps_up.
    const std::pair<const char*, const char*> cases[] = {{"MergeFeedback", "merge"},      {"ItemLandFeedback", "item_land"},
                                                         {"DpsChangeFeedback", "dps_up"}, {"MeterTickFeedback", "meter_tick"},
                                                         {"ClaimFeedback", "claim"},      {"PurchaseFeedback", "purchase"}};
    for (const auto& [name, clip] : cases) {
        SCOPED_TRACE(name);
        GameObject* tmpl = eng::SceneManager::GetTemplate(std::string("Feedbacks/") + name);
        ASSERT_NE(tmpl, nullptr);
        // A copy is played, so the template itself stays as loaded.
        GameObject* copy = eng::Instantiate(tmpl);
        auto* player = copy->GetComponent<eng::FeedbackPlayer>();
        ASSERT_NE(player, nullptr);
        // Empties the log for each template, so a count of one means that this play made one sound
        // and no more.
        eng::Audio::ClearPlayed();
        player->PlayFeedbacks();
        ASSERT_EQ(eng::Audio::played().size(), 1u);
        EXPECT_EQ(eng::Audio::played()[0].clip, clip);
    }
    // Warnings fail the test as well as errors. The message is built only on failure, when at
    // least one of the lists has an entry, so reading element 0 is valid.
    EXPECT_TRUE(t.errors.empty() && t.warnings.empty()) << (t.errors.empty() ? t.warnings[0] : t.errors[0]);
}

} // namespace
