/*
 * Drives the game's screens and small UI components through the event bus, button clicks, direct
 * calls and simulated time, then checks their state, play counts and which objects are switched
 * on. Components that read their fields when enabled are built on a switched-off object, filled in
 * and then switched on. The level index, the save data and the render interval are shared beyond
 * one test, so the tests that change them leave them at their usual values.
 */
#include "UiTestFixture.h"
#include "flow/AdsManager.h"
#include "flow/GameManager.h"
#include "flow/LevelLoopActions.h"
#include "flow/LevelLoopStateDB.h"
#include "platform/ui/Text.h"
#include "ui/AdsScreen.h"
#include "ui/FailedScreen.h"
#include "ui/LevelBar.h"
#include "ui/RewardedStatePopUp.h"
#include "ui/SettingsBar.h"
#include "ui/SplashScreen.h"
#include "ui/TapToPlayScreen.h"
#include "ui/TutorialObject.h"
#include "ui/UIButtonBinding.h"
#include "ui/WaitPlayerActScreen.h"

using namespace Vantorix::UI;
using Vantorix::Core::UI::ScreenState;
using Vantorix::Managers::EventManager;
using Vantorix::Managers::EventParams;
using Vantorix::Managers::GameManager;

TEST_F(UiTest, SplashShowsForTheFirstLevelOnlyAndHidesASecondAfterEachSetup) {
    auto* s = MakeScreen<SplashScreen>("Splash");
    Frames(1);
    // The screen may already play a hide as it starts, so later counts are taken relative to this
    // one.
    const int hidesAtStart = Hides(s);

    Raise("LevelClearStart");
    EXPECT_EQ(s->state(), ScreenState::Shown);
    EXPECT_EQ(Shows(s), 1);
    Raise("LevelSetupEnd");
    // 0.9 s falls short of the one second delay; the 0.2 s after it brings the total to 1.1 s,
    // just past it.
    Seconds(0.9f);
    EXPECT_EQ(s->state(), ScreenState::Shown) << "not before a second";
    Seconds(0.2f);
    EXPECT_EQ(s->state(), ScreenState::Hidden);
    EXPECT_EQ(Hides(s), hidesAtStart + 1);

    Raise("LevelClearStart");
    EXPECT_EQ(s->state(), ScreenState::Hidden) << "the second level loads without the splash";
    EXPECT_EQ(s->showCount(), 1);
    Raise("LevelSetupEnd");
    Seconds(1.1f);
    EXPECT_EQ(Hides(s), hidesAtStart + 2) << "the hide still replays for every level";
    EXPECT_EQ(s->showCount(), 1);
}

TEST_F(UiTest, SplashShownEveryLoadKeepsCountingAndAnEditorShownSplashCountsItsFirstShow) {
    auto* every = MakeScreen<SplashScreen>("Every");
    every->m_ShowEveryLoad = true;
    Frames(1);
    for (int level = 0; level < 3; ++level) {
        Raise("LevelClearStart");
        EXPECT_EQ(every->state(), ScreenState::Shown) << level;
        Raise("LevelSetupEnd");
        Seconds(1.1f);
        EXPECT_EQ(every->state(), ScreenState::Hidden) << level;
    }
    EXPECT_EQ(every->showCount(), 3);
    every->gameObject()->SetActive(false);

    auto* shown = MakeScreen<SplashScreen>("Shown", ScreenState::Shown);
    Frames(1);
    Raise("LevelClearStart");
    // The two counts part here: the screen already stands shown, so no show is played, but
    // showCount still goes to 1.
    EXPECT_EQ(Shows(shown), 0) << "nothing visible changes";
    EXPECT_EQ(shown->showCount(), 1);
}

TEST_F(UiTest, SplashGoneBeforeItsDelayedHideIsNoFault) {
    auto* s = MakeScreen<SplashScreen>("Splash");
    Frames(1);
    Raise("LevelClearStart");
    Raise("LevelSetupEnd");
    // The object goes while its hide is still pending, and the 1.5 s below run past the moment the
    // hide would have fired.
    eng::Object::Destroy(s->gameObject());
    Seconds(1.5f);
    // The first letter is left out so that both "Exception" and "exception" match.
    EXPECT_FALSE(Logged(errors, "xception"));
}

TEST_F(UiTest, PlayButtonsReleaseTheirWaitsAndRestartAsksForTheSameLevel) {
    eng::GameObject::Create("GameManager")->AddComponent<GameManager>(); // no frames run: it never boots
    auto* tap = MakeScreen<TapToPlayScreen>("Tap");
    auto* wait = MakeScreen<WaitPlayerActScreen>("Wait");
    auto* failed = MakeScreen<FailedScreen>("Failed");
    // The action belongs to a shared database and not to this test, so its flag is cleared before
    // use. The cast gives null if the entry holds another type of action, which the assertion
    // below catches.
    auto* action = dynamic_cast<Vantorix::LevelLoop::ActionWaitTapToPlay*>(
        Vantorix::LevelLoop::LevelLoopStateDB::Instance()->GetItem("WaitTapToPlay")->m_Action.get());
    ASSERT_NE(action, nullptr);
    action->m_IsTapToPlayPassed = false;

    // Through the layout's bindings, as a click would. Built as a scene builds them: the
    // fields are in place before the object is switched on and the binding checks them.
    auto bind = [](eng::Component* target, const char* handler) {
        eng::GameObject* go = eng::GameObject::Create(handler);
        go->SetActive(false);
        go->AddComponent<eng::Button>();
        auto* b = go->AddComponent<Vantorix::Core::UI::UIButtonBinding>();
        b->m_Target = target;
        b->m_Handler = handler;
        go->SetActive(true);
        return b;
    };
    bind(tap, "OnClickPlayBtn")->Click();
    EXPECT_TRUE(action->m_IsTapToPlayPassed);
    bind(wait, "OnClickPlayBtn")->Click();
    EXPECT_TRUE(GameManager::Instance()->m_IsPlayerAct);
    bind(failed, "OnClickRestartBtn")->Click();
    EXPECT_EQ(GameManager::Instance()->m_State, GameManager::State::RestartLevel);
    EXPECT_TRUE(errors.empty());

    // TapToPlayScreen and WaitPlayerActScreen have this handler but FailedScreen does not, so the
    // name must be looked up on the target it is bound to.
    auto* wrong = bind(failed, "OnClickPlayBtn");
    EXPECT_TRUE(Logged(errors, "no handler \"OnClickPlayBtn\" on Failed")) << "said when the layout switches it on";
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(wrong->Validate());
    EXPECT_EQ(errors.size(), 1u) << "once per problem";
    wrong->m_Target = nullptr;
    EXPECT_FALSE(wrong->Validate());
    EXPECT_TRUE(Logged(errors, "no target component")) << "a new problem is reported, not hidden by the first";
    // Cleared again, because the working click above set it and the last check would then fail
    // whatever this click did.
    action->m_IsTapToPlayPassed = false;
    wrong->Click();
    EXPECT_FALSE(action->m_IsTapToPlayPassed) << "a broken binding does nothing";
}

TEST_F(UiTest, AdvertStripFollowsTheAdsSwitchAndIsOnScreenFromTheFirstFrame) {
    auto* ads = eng::GameObject::Create("Ads")->AddComponent<Vantorix::Managers::AdsManager>();
    for (bool active : {true, false}) {
        ads->m_IsAdsActive = active;
        auto* s = MakeScreen<AdsScreen>("AdsScreen");
        // Switched off so that the banner line can be set first. Enabling the screen is what
        // applies the ads switch to the line, which is why the check follows it with no frame run
        // in between.
        s->gameObject()->SetActive(false);
        eng::GameObject* line = eng::GameObject::Create("Banner", s->ContentRoot()->transform());
        s->m_BannerLine = line;
        s->gameObject()->SetActive(true);
        EXPECT_EQ(line->activeSelf(), active);
        Frames(1);
        EXPECT_EQ(Hides(s), 1);
        EXPECT_TRUE(s->ContentRoot()->activeSelf()) << "hidden state, but the strip stays";
        Raise("PlayStart");
        EXPECT_EQ(s->state(), ScreenState::Hidden) << "the strip follows no level event";
        // A frame runs after the destroy so that the first pass's screen is gone before the second
        // pass makes its own.
        eng::Object::Destroy(s->gameObject());
        Frames(1);
    }
}

TEST_F(UiTest, PopupHidesItselfAfterItsDelay) {
    eng::GameObject* go = eng::GameObject::Create("Popup");
    auto* popup = go->AddComponent<RewardedStatePopUp>();
    eng::GameObject* box = eng::GameObject::Create("Box", go->transform());
    box->SetActive(false);
    popup->m_Container = box;
    popup->m_HideDelay = 0.5f;
    Frames(1);
    popup->Show();
    EXPECT_TRUE(box->activeSelf());
    // 0.4 s lies inside the 0.5 s delay; another 0.15 s makes 0.55 s, just past it.
    Seconds(0.4f);
    EXPECT_TRUE(box->activeSelf());
    Seconds(0.15f);
    EXPECT_FALSE(box->activeSelf());

    // Even a zero delay hides on a later frame and not inside Show, so the box is still visible
    // right after the call.
    popup->m_HideDelay = 0.0f;
    popup->Show();
    EXPECT_TRUE(box->activeSelf());
    Frames(1);
    EXPECT_FALSE(box->activeSelf()) << "no delay: gone on the next frame";
}

TEST_F(UiTest, TutorialHintsAnswerOnlyTheirOwnIdAndLeaveTheBusWhenDestroyed) {
    // Builds a hint while its object is switched off, so the id and the object to show are in
    // place when the component is enabled.
    auto hint = [](const std::string& id) {
        eng::GameObject* go = eng::GameObject::Create("Hint " + id);
        go->SetActive(false);
        eng::GameObject* shown = eng::GameObject::Create("Shown", go->transform());
        auto* t = go->AddComponent<TutorialObject>();
        t->m_Id = id;
        t->m_TutorialObject = shown;
        go->SetActive(true);
        return t;
    };
    TutorialObject* merge = hint("merge");
    TutorialObject* steer = hint("steer");
    EXPECT_FALSE(merge->m_TutorialObject.get()->activeSelf()) << "hidden when enabled";

    EventManager::TriggerEvent("OnTutorialShow", EventParams{{"id", std::string("merge")}});
    EXPECT_TRUE(merge->m_TutorialObject.get()->activeSelf());
    EXPECT_FALSE(steer->m_TutorialObject.get()->activeSelf());
    EventManager::TriggerEvent("OnTutorialShow", EventParams{{"id", std::string("Merge")}});
    EventManager::TriggerEvent("OnTutorialShow", nullptr);
    EXPECT_FALSE(steer->m_TutorialObject.get()->activeSelf()) << "ids match exactly; no id is ignored";
    EventManager::TriggerEvent("OnTutorialHide", EventParams{{"id", std::string("merge")}});
    EXPECT_FALSE(merge->m_TutorialObject.get()->activeSelf());

    // Re-enabling hides again but does not pile up registrations.
    merge->enabled(false);
    merge->enabled(true);
    // A reference to the live dictionary, so each later size is the count at that moment. Two
    // hints are listening; a re-enable that registered a second time would make it three.
    const auto& dict = *EventManager::Instance()->EventDictionary;
    EXPECT_EQ(dict.at("OnTutorialShow").size(), 2u);

    eng::Object::Destroy(merge->gameObject());
    Frames(1);
    EXPECT_EQ(dict.at("OnTutorialShow").size(), 1u);
    EventManager::TriggerEvent("OnTutorialShow", EventParams{{"id", std::string("merge")}});
    EventManager::TriggerEvent("OnTutorialShow", EventParams{{"id", std::string("steer")}});
    EXPECT_TRUE(steer->m_TutorialObject.get()->activeSelf());
}

TEST_F(UiTest, LevelLabelReadsTheIndexWhenEnabled) {
    // The index is static and counts from zero, so 0 reads as "Level 1" and 2 as "Level 3". It
    // goes back to 0 at the end, so a later test does not inherit the third level.
    GameManager::m_CurrentLevelIndex(0);
    eng::GameObject* go = eng::GameObject::Create("LevelBar");
    auto* bar = go->AddComponent<LevelBar>();
    auto* text = eng::GameObject::Create("Text", go->transform())->AddComponent<eng::Text>();
    go->SetActive(false);
    bar->m_LevelText = text;
    bar->m_ShowFeedback = Player(go, "Show");
    go->SetActive(true);
    EXPECT_EQ(text->text(), "Level 1");
    GameManager::m_CurrentLevelIndex(2);
    Frames(1);
    EXPECT_EQ(text->text(), "Level 1") << "only an enable reads it";
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(text->text(), "Level 3");
    GameManager::m_CurrentLevelIndex(0);
}

TEST_F(UiTest, SettingsSwitchesFlipTheSaveDataAndTheIconsFollowAtThePhysicsStep) {
    eng::GameObject* go = eng::GameObject::Create("Settings");
    auto* bar = go->AddComponent<SettingsBar>();
    eng::GameObject* hapticOff = eng::GameObject::Create("HapticOff", go->transform());
    eng::GameObject* soundOff = eng::GameObject::Create("SoundOff", go->transform());
    bar->m_HapticDisableIcon = hapticOff;
    bar->m_SoundDisableIcon = soundOff;
    bar->m_ShowFeedback = Player(go, "Open");
    bar->m_HideFeedback = Player(go, "Close");
    Data().m_Settings.m_IsHapticOn = true;
    Data().m_Settings.m_IsSoundOn = true;
    // The icons change at a physics step and not inside the click, so frames have to pass before
    // each look at them.
    Frames(2);
    EXPECT_FALSE(hapticOff->activeSelf());

    bar->OnClickBtnHaptic();
    EXPECT_FALSE(Data().m_Settings.m_IsHapticOn);
    Frames(2);
    EXPECT_TRUE(hapticOff->activeSelf());
    EXPECT_FALSE(soundOff->activeSelf());
    bar->OnClickBtnHaptic();
    EXPECT_TRUE(Data().m_Settings.m_IsHapticOn) << "two taps restore it";
    // Written straight to the save data, past the bar: the icon must follow the data itself and
    // not the clicks.
    Data().m_Settings.m_IsSoundOn = false; // changed elsewhere
    Frames(2);
    EXPECT_FALSE(hapticOff->activeSelf());
    EXPECT_TRUE(soundOff->activeSelf());

    // Each click flips the bar: open, close, open. That makes two show plays and one hide, and
    // leaves it shown.
    bar->OnClickBtn();
    bar->OnClickBtn();
    bar->OnClickBtn();
    EXPECT_EQ(bar->m_ShowFeedback.get()->playCount(), 2);
    EXPECT_EQ(bar->m_HideFeedback.get()->playCount(), 1);
    EXPECT_TRUE(bar->shown());
    Data().m_Settings.m_IsSoundOn = true;
}

// The still tap-to-play screen asks the window to draw less often, and only while it shows.
TEST_F(UiTest, TapToPlayDrawsLessOftenOnlyWhileItWaits) {
    auto* tap = MakeScreen<TapToPlayScreen>("Tap");
    tap->m_StillRenderInterval = 4;
    tap->Show();
    EXPECT_EQ(eng::Application::renderFrameInterval(), 4);
    tap->Hide();
    EXPECT_EQ(eng::Application::renderFrameInterval(), 1);
    // 1000 is cut to 10, so an extreme setting cannot keep the window from drawing for long.
    tap->m_StillRenderInterval = 1000;
    tap->Show();
    EXPECT_EQ(eng::Application::renderFrameInterval(), 10) << "kept within reason";
    // Switched off without Hide, so disabling must restore the interval as well. Otherwise 10
    // would stay in force for whatever is shown next.
    tap->gameObject()->SetActive(false);
    EXPECT_EQ(eng::Application::renderFrameInterval(), 1) << "a screen switched off mid-wait gives the rate back";
}
