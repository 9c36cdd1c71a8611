/*
 * Plays the booted game through its own input path and checks what holds it and what lets it go
 * on. The fixture finds a button by its handler name and target, works out where it is drawn, and
 * pushes a finger down and up there, so a covered or misplaced button fails the test. Pausing is
 * then judged from several sides: the manager's flag, the overlay, the time scale, the runner's
 * position and the number of saves logged. Most tests first need a running level, which takes two
 * separate play taps after boot.
 */
#include <filesystem>

#include "data/PlayerData.h"
#include "flow/GameFixture.h"
#include "flow/PauseManager.h"
#include "platform/base/Application.h"
#include "platform/input/InputModule.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIInput.h"
#include "ui/PauseScreen.h"
#include "ui/SettingsBar.h"
#include "ui/SplashScreen.h"
#include "ui/UIButtonBinding.h"

using Vantorix::Core::UI::ScreenState;
using Vantorix::Core::UI::UIButtonBinding;
using Vantorix::Managers::PauseManager;
using Vantorix::UI::PauseScreen;

// The real boot with the real screens; buttons are pressed where they are drawn.
struct PauseTest : GameFixture {
    // Handler names repeat between screens (OnClickPlayBtn sits on two of them), so the target's
    // name is needed as well. Inactive buttons are searched too; with onScreen set, one hidden by
    // itself or by a parent is passed over. Returns null when nothing matches.
    UIButtonBinding* Binding(const std::string& handler, const std::string& targetName, bool onScreen = false) {
        for (auto* b : eng::FindObjectsOfType<UIButtonBinding>(true))
            if (b->m_Handler == handler && b->m_Target.get() && b->m_Target.get()->name() == targetName &&
                (!onScreen || b->gameObject()->activeInHierarchy()))
                return b;
        return nullptr;
    }
    static glm::vec2 Centre(eng::GameObject* go) {
        // The layout is brought up to date first, since corners read before it could belong to an
        // earlier frame.
        eng::Canvas::ForceUpdateCanvases();
        const auto c = dynamic_cast<eng::RectTransform*>(go->transform())->GetWorldCorners();
        // Corners 0 and 2 are opposite, so their mean is the centre: (100, 200) and (300, 260)
        // give (200, 230). The object must have a RectTransform, as the cast is not checked.
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    void TapAt(glm::vec2 p) {
        // Press and release each get a frame of their own, so the interface sees the finger down
        // before it sees it lifted.
        eng::InputModule::Get()->PushFingerDown(0, p);
        Frames(1);
        eng::InputModule::Get()->PushFingerUp(0, p);
        Frames(1);
    }
    void Tap(const std::string& handler, const std::string& target) {
        UIButtonBinding* b = Binding(handler, target, true);
        // A missing button fails the test with its name but ends only this helper; the calling
        // test carries on.
        ASSERT_NE(b, nullptr) << handler << " on " << target << " is not on screen";
        TapAt(Centre(b->gameObject()));
        Frames(20); // a person's next tap
    }
    void Key(const std::string& key) {
        eng::InputModule::Get()->PushKeyDown(key);
        Frames(1);
        eng::InputModule::Get()->PushKeyUp(key);
        Frames(1);
    }
    void IntoTheRun() {
        Boot();
        ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
        // The event marks the start of the waiting phase. The extra frames here and below let the
        // screen come up, because Tap accepts only a button that is active.
        Frames(90);
        Tap("OnClickPlayBtn", "TapToPlayScreen");
        ASSERT_TRUE(RunUntil("WaitPlayerActStart:0", 120));
        Frames(30);
        Tap("OnClickPlayBtn", "WaitPlayerActScreen");
        ASSERT_TRUE(RunUntil("PlayStart:0", 120));
        Frames(30);
    }
    static PauseManager* PM() { return PauseManager::Instance(); }
    static bool OverlayUp() {
        PauseScreen* s = PauseScreen::Instance();
        // Both conditions are needed: the screen's own state must say shown, and its content must
        // really be active under all its parents. No instance counts as not up.
        return s && s->state() == ScreenState::Shown && s->ContentRoot()->activeInHierarchy();
    }
    static glm::vec3 RunnerAt() { return eng::GameObject::FindWithTag("Runner")->transform()->position(); }
    // Counts log lines since the start, and boot may have added some, so tests compare against a
    // count taken just before the pause.
    int Saves() const { return CountLogged(infos, "Player Data Saved"); }
};

// Escape in a run: the overlay, time stands still (the runner with it), the game is saved; a
// tap on RESUME where it is drawn goes on, and Escape toggles too.
TEST_F(PauseTest, EscapeInARunPausesWithTheOverlayAndResumeGoesOn) {
    IntoTheRun();
    ASSERT_NE(PM(), nullptr);
    EXPECT_FALSE(PM()->IsPaused());
    const int saves = Saves();
    Key("Escape");
    EXPECT_TRUE(PM()->IsPaused());
    EXPECT_TRUE(OverlayUp());
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_EQ(Saves(), saves + 1) << "pausing saves";
    std::vector<std::string> texts;
    for (auto* t : PauseScreen::Instance()->ContentRoot()->GetComponentsInChildren<eng::Text>()) texts.push_back(t->text());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "PAUSED"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "RESUME"), texts.end());

    const glm::vec3 at = RunnerAt();
    // This clock is scaled by timeScale, so it must stand still although frames keep running
    // below.
    const double time = eng::Time::time();
    // A drag under the overlay steers nothing.
    auto* in = eng::InputModule::Get();
    in->PushFingerDown(0, {300, 1500});
    Frames(1);
    // Moves 50 units a frame from x = 300 to 300 + 10 x 50 = 800, where the finger is then lifted,
    // a sweep that would be plain in the runner's position if it steered.
    for (int i = 1; i <= 10; ++i) {
        in->PushFingerMove(0, {300.0f + 50.0f * static_cast<float>(i), 1500});
        Frames(1);
    }
    in->PushFingerUp(0, {800, 1500});
    Frames(50);
    EXPECT_EQ(RunnerAt(), at) << "the runner stands";
    EXPECT_EQ(eng::Time::time(), time);
    // Holding the run must not end it.
    EXPECT_EQ(std::count(events.begin(), events.end(), "PlayEnd:0"), 0);

    Tap("OnClickResumeBtn", "PauseScreen");
    EXPECT_FALSE(PM()->IsPaused());
    EXPECT_FALSE(OverlayUp());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    // Tap has let 22 frames pass (press, release and the wait of 20), enough for both the clock
    // and the runner to have moved.
    EXPECT_GT(eng::Time::time(), time);
    EXPECT_NE(RunnerAt(), at) << "the runner goes on";

    Key("Escape");
    EXPECT_TRUE(OverlayUp());
    Key("Escape");
    EXPECT_FALSE(PM()->IsPaused());
    EXPECT_FALSE(OverlayUp());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

// Sent to the background or minimised: paused with the overlay; coming back does not resume by
// itself, RESUME does. The overlay's sound switch is the player's sound setting.
TEST_F(PauseTest, LosingTheFocusPausesUntilResumeIsTapped) {
    using W = eng::InputEvent::Window;
    struct Case {
        W away, back;
    };
    IntoTheRun();
    // The second pass starts from the state the first left behind, so it also shows that a resumed
    // run can be paused again.
    for (const Case c : {Case{W::FocusLost, W::FocusGained}, Case{W::Minimized, W::Restored}}) {
        const int saves = Saves();
        eng::InputModule::Get()->PushWindowEvent(c.away);
        Frames(2);
        EXPECT_TRUE(PM()->IsPaused());
        EXPECT_TRUE(OverlayUp());
        EXPECT_EQ(Saves(), saves + 1);
        eng::InputModule::Get()->PushWindowEvent(c.back);
        Frames(30);
        EXPECT_TRUE(PM()->IsPaused()) << "the player may not be looking yet";
        EXPECT_EQ(eng::Time::timeScale(), 0.0f);

        auto& settings = Vantorix::Data::Local::PlayerData::Instance()->m_Data->m_Settings;
        // Read before the tap because the tap flips it. Each pass taps once, so the two passes see
        // the switch go both ways.
        const bool sound = settings.m_IsSoundOn;
        Tap("OnClickBtnSound", "PauseScreen");
        EXPECT_EQ(settings.m_IsSoundOn, !sound);
        // The text names the new state: sound that was on before the tap now reads "SOUND OFF",
        // with the off mark showing.
        EXPECT_EQ(PauseScreen::Instance()->m_SoundText.get()->text(), sound ? "SOUND OFF" : "SOUND ON");
        EXPECT_EQ(PauseScreen::Instance()->m_SoundDisableIcon.get()->activeSelf(), sound);
        EXPECT_TRUE(PM()->IsPaused());

        Tap("OnClickResumeBtn", "PauseScreen");
        EXPECT_FALSE(PM()->IsPaused());
        EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    }
}

// The settings panel holds a run while it is open (no overlay: the panel is what is shown);
// on the tap-to-play screen nothing runs, so it holds nothing.
TEST_F(PauseTest, TheSettingsPanelHoldsARunUntilItCloses) {
    Boot();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    Frames(90);
    // The same button opens and closes the panel; the second tap closes it again, so that the way
    // to the play button is clear.
    Tap("OnClickBtn", "SettingsBar");
    EXPECT_FALSE(PM()->IsPaused());
    Tap("OnClickBtn", "SettingsBar");
    Tap("OnClickPlayBtn", "TapToPlayScreen");
    ASSERT_TRUE(RunUntil("WaitPlayerActStart:0", 120));
    Frames(30);
    Tap("OnClickPlayBtn", "WaitPlayerActScreen");
    ASSERT_TRUE(RunUntil("PlayStart:0", 120));
    Frames(30);

    Tap("OnClickBtn", "SettingsBar");
    EXPECT_TRUE(PM()->IsPaused());
    // The manager is paused yet the overlay stays away, so being paused and showing the overlay
    // are separate things.
    EXPECT_FALSE(OverlayUp());
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    const glm::vec3 at = RunnerAt();
    // Half a second of frames under the open panel, in which the runner must not move.
    Frames(30);
    EXPECT_EQ(RunnerAt(), at);
    auto& settings = Vantorix::Data::Local::PlayerData::Instance()->m_Data->m_Settings;
    const bool sound = settings.m_IsSoundOn;
    UIButtonBinding* soundSwitch = Binding("OnClickBtnSound", "SettingsBar", true);
    ASSERT_NE(soundSwitch, nullptr);
    Tap("OnClickBtnSound", "SettingsBar");
    EXPECT_EQ(settings.m_IsSoundOn, !sound);
    // The binding's target is the bar itself, which gives access to the icon belonging to the very
    // switch that was tapped.
    auto* bar = dynamic_cast<Vantorix::UI::SettingsBar*>(soundSwitch->m_Target.get());
    EXPECT_EQ(bar->m_SoundDisableIcon.get()->activeSelf(), sound) << "the off mark follows while the run is held";
    Tap("OnClickBtn", "SettingsBar");
    EXPECT_FALSE(PM()->IsPaused());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_NE(RunnerAt(), at);
}

// Paused while the first level loads: the loop still gets through (only game time is held),
// the overlay lies over the splash and takes the tap, and play goes on after RESUME.
TEST_F(PauseTest, PausingWhileALevelLoadsOnlyHoldsGameTime) {
    // Boot alone is used here, not IntoTheRun, because the pause has to fall before any level is
    // ready.
    Boot();
    ASSERT_TRUE(RunUntil("LevelClearStart:0"));
    Frames(1);
    Key("Escape");
    ASSERT_TRUE(PM()->IsPaused());
    // About two seconds of frames: loading may proceed in them, but anything timed on game time
    // may not.
    Frames(120);
    EXPECT_TRUE(OverlayUp());
    EXPECT_EQ(Vantorix::UI::SplashScreen::Instance()->state(), ScreenState::Shown) << "its timed hide waits";
    UIButtonBinding* resume = Binding("OnClickResumeBtn", "PauseScreen", true);
    ASSERT_NE(resume, nullptr);
    // The raycast answers with the object that takes a touch at that point, so a splash lying
    // above the overlay would show up by name.
    EXPECT_EQ(eng::UIInput::Raycast(Centre(resume->gameObject()))->name(), "ResumeButton") << "drawn on top";
    // TapAt is used without Tap's wait of 20 frames, so the pause has to be lifted within the two
    // frames of the tap.
    TapAt(Centre(resume->gameObject()));
    EXPECT_FALSE(PM()->IsPaused());
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    Frames(90);
    EXPECT_FALSE(Vantorix::UI::SplashScreen::Instance()->ContentRoot()->activeSelf());
    // Comparing the whole list, not just its size, prints the messages themselves when something
    // was logged.
    EXPECT_EQ(errors, std::vector<std::string>{});
}
