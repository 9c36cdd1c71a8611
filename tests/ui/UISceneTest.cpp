#include <fstream>

#include "data/PlayerData.h"
#include "data/ShopPurchases.h"
#include "flow/GameFixture.h"
#include "platform/base/Application.h"
#include "platform/input/InputModule.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Find.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "report/RunReport.h"
#include "runner/RunnerTrail.h"
#include "runner/TrailRibbon.h"
#include "runner_kit/Runner.h"
#include "ui/FailedScreen.h"
#include "ui/GameScreen.h"
#include "ui/JoystickScreen.h"
#include "ui/SaveWarningBanner.h"
#include "ui/SettingsBar.h"
#include "ui/ShopItemView.h"
#include "ui/ShopScreen.h"
#include "ui/SplashScreen.h"
#include "ui/TapToPlayScreen.h"
#include "ui/UIButtonBinding.h"
#include "ui/WaitPlayerActScreen.h"

using namespace Vantorix::UI;
using Vantorix::Core::UI::ScreenState;
using Vantorix::Core::UI::UIButtonBinding;

// The real boot with the real screens: the play buttons are pressed where they are drawn.
struct UISceneTest : GameFixture {
    // Finds a button by what it calls: the handler's name and the name of the target that receives
    // it. The search takes in inactive objects, so a button on a hidden screen is found too; null
    // means that none matches.
    UIButtonBinding* Binding(const std::string& handler, const std::string& targetName) {
        for (auto* b : eng::FindObjectsOfType<UIButtonBinding>(true))
            if (b->m_Handler == handler && b->m_Target.get() && b->m_Target.get()->name() == targetName) return b;
        return nullptr;
    }
    static glm::vec2 Centre(eng::GameObject* go) {
        // Layout changes still waiting are carried out first; otherwise the corners could be those
        // of an earlier layout.
        eng::Canvas::ForceUpdateCanvases();
        const auto c = dynamic_cast<eng::RectTransform*>(go->transform())->GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and
        // (300, 260) give (200, 230). The object must have a RectTransform.
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    void TapAt(glm::vec2 p) {
        eng::InputModule::Get()->PushFingerDown(0, p);
        // Press and release fall in separate frames, so the input module sees a finger go down and
        // then come up.
        Frames(1);
        eng::InputModule::Get()->PushFingerUp(0, p);
        Frames(1);
    }
    // From the tap-to-play screen into the run, pressing both play buttons where they are drawn.
    void TapThroughToTheRun() {
        // Long enough for the splash to go, so that it does not cover the button.
        Frames(90);
        TapAt(Centre(Binding("OnClickPlayBtn", "TapToPlayScreen")->gameObject()));
        // A failed ASSERT here leaves just this helper. Wrapping the call in
        // ASSERT_NO_FATAL_FAILURE ends the calling test as well.
        ASSERT_TRUE(RunUntil("WaitPlayerActStart:0", 120));
        Frames(30);
        TapAt(Centre(Binding("OnClickPlayBtn", "WaitPlayerActScreen")->gameObject()));
        ASSERT_TRUE(RunUntil("PlayStart:0", 120));
        Frames(30);
    }
    // Keeps the errors that mention the screens, their sliders or their button bindings, so that a
    // message from another part of the booted game does not fail a UI test.
    std::vector<std::string> MyErrors() const {
        std::vector<std::string> out;
        for (const auto& e : errors)
            if (e.find("UIScene") != std::string::npos || e.find("UIButtonBinding") != std::string::npos ||
                e.find("CoreSlider") != std::string::npos || e.find("Screen") != std::string::npos)
                out.push_back(e);
        return out;
    }
};

TEST_F(UISceneTest, BootShowsTheScreensInTurnAndThePlayButtonsWorkWhereTheyAreDrawn) {
    Boot();
    ASSERT_TRUE(RunUntil("LevelClearStart:0"));
    Frames(1);
    auto* splash = SplashScreen::Instance();
    ASSERT_NE(splash, nullptr);
    // The splash must already be up while the first level is being set up behind it.
    EXPECT_EQ(splash->state(), ScreenState::Shown);
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    Frames(30);
    auto* tap = TapToPlayScreen::Instance();
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->state(), ScreenState::Shown);
    EXPECT_TRUE(tap->ContentRoot()->activeInHierarchy());
    ASSERT_NE(tap->m_TapToPlayScreenSlider.get(), nullptr);
    Frames(60);
    EXPECT_FALSE(splash->ContentRoot()->activeSelf()) << "the splash is gone a second after the setup";

    // Includes the bindings on hidden screens, whose buttons this test may not press.
    for (auto* b : eng::FindObjectsOfType<UIButtonBinding>(true)) EXPECT_TRUE(b->Validate()) << b->name();

    // A tap beside the button does nothing; on it, the loop moves on.
    UIButtonBinding* play = Binding("OnClickPlayBtn", "TapToPlayScreen");
    ASSERT_NE(play, nullptr);
    const glm::vec2 at = Centre(play->gameObject());
    // With y growing upwards on a screen 1920 high, the lower half lies below 960.
    EXPECT_LT(at.y, 1920.0f / 2.0f) << "the play button sits in the lower part of the screen";
    // 400 above the button's centre, still on the screen but off the button.
    TapAt({at.x, at.y + 400});
    // A few frames pass first, so a wrongly accepted tap has time to show up in the events.
    Frames(5);
    EXPECT_FALSE(Logged(events, "WaitTapToPlayEnd"));
    // The same point that was measured before the miss, which shows that the miss changed nothing.
    TapAt(at);
    ASSERT_TRUE(RunUntil("WaitPlayerActStart:0", 120));
    Frames(30);

    auto* wait = WaitPlayerActScreen::Instance();
    EXPECT_EQ(wait->state(), ScreenState::Shown);
    UIButtonBinding* go = Binding("OnClickPlayBtn", "WaitPlayerActScreen");
    ASSERT_NE(go, nullptr);
    TapAt(Centre(go->gameObject()));
    ASSERT_TRUE(RunUntil("PlayStart:0", 120));
    Frames(30);
    EXPECT_EQ(GameScreen::Instance()->state(), ScreenState::Shown);
    EXPECT_EQ(JoystickScreen::Instance()->state(), ScreenState::Shown);
    // The tap-to-play screen was left two steps earlier, so it should have finished hiding by now.
    EXPECT_EQ(tap->state(), ScreenState::Hidden);
    EXPECT_FALSE(tap->ContentRoot()->activeSelf());
    EXPECT_FALSE(GameScreen::Instance()->m_SimulationCompleteButton.get()->activeSelf()) << "starts hidden";
    EXPECT_EQ(MyErrors(), std::vector<std::string>{});
}

// A double tap on PLAY (the second tap a few frames after the first brought the wait screen
// up) leaves the wait screen with its upgrades up; a tap once it could be seen presses GO.
TEST_F(UISceneTest, ADoubleTapOnPlayDoesNotPressGoUnseen) {
    Boot();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    Frames(90);
    const glm::vec2 at = Centre(Binding("OnClickPlayBtn", "TapToPlayScreen")->gameObject());
    TapAt(at);
    ASSERT_TRUE(Logged(events, "WaitPlayerActStart:0"));
    ASSERT_EQ(at, Centre(Binding("OnClickPlayBtn", "WaitPlayerActScreen")->gameObject())) << "GO sits where PLAY was";
    Frames(3);
    TapAt(at);
    Frames(60);
    EXPECT_EQ(std::count(events.begin(), events.end(), "PlayStart:0"), 0);
    EXPECT_EQ(WaitPlayerActScreen::Instance()->state(), ScreenState::Shown);
    TapAt(at);
    EXPECT_TRUE(RunUntil("PlayStart:0", 10));
}

// The settings bar of the tap-to-play screen, pressed where it is drawn: the panel opens and
// closes, the sound switch flips the save data and its "off" mark follows.
TEST_F(UISceneTest, SettingsPanelOpensAndItsSoundSwitchWorksWhereItIsDrawn) {
    Boot();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    Frames(90); // the splash has gone
    // The game screen carries a bar too; the tap-to-play screen's is the one on screen now.
    UIButtonBinding* open = nullptr;
    for (auto* b : eng::FindObjectsOfType<UIButtonBinding>())
        if (b->m_Handler == "OnClickBtn" && b->gameObject()->activeInHierarchy()) open = b;
    ASSERT_NE(open, nullptr);
    auto* bar = dynamic_cast<SettingsBar*>(open->m_Target.get());
    ASSERT_NE(bar, nullptr);
    UIButtonBinding* sound = nullptr;
    for (auto* b : eng::FindObjectsOfType<UIButtonBinding>(true))
        if (b->m_Handler == "OnClickBtnSound" && b->m_Target.get() == bar) sound = b;
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->gameObject()->activeInHierarchy()) << "the panel starts closed";

    TapAt(Centre(open->gameObject()));
    ASSERT_TRUE(sound->gameObject()->activeInHierarchy()) << "the panel opened";
    Frames(20); // a tap at once would be the second half of a double tap on the settings button
    auto& settings = Vantorix::Data::Local::PlayerData::Instance()->m_Data->m_Settings;
    const bool before = settings.m_IsSoundOn;
    TapAt(Centre(sound->gameObject()));
    EXPECT_EQ(settings.m_IsSoundOn, !before);
    Frames(2);
    EXPECT_EQ(bar->m_SoundDisableIcon.get()->activeSelf(), before) << "the off mark follows the switch";
    TapAt(Centre(sound->gameObject()));
    EXPECT_EQ(settings.m_IsSoundOn, before);

    TapAt(Centre(open->gameObject()));
    EXPECT_FALSE(sound->gameObject()->activeInHierarchy()) << "a second tap closes it";
    EXPECT_FALSE(Logged(events, "WaitTapToPlayEnd")) << "the settings taps do not start the level";
    EXPECT_EQ(MyErrors(), std::vector<std::string>{});
}

// Every sprite the screens show is a loaded picture, and the steering hint leaves the screen
// a few seconds into the run instead of staying over the track.
// The steering hint stays up until the player steers, whatever time passes; once steered it is
// gone and the save remembers it, so the next run starts without it.
TEST_F(UISceneTest, ScreenPicturesLoadAndTheSteeringHintStaysUntilThePlayerSteersOnce) {
    Boot();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    for (auto* image : eng::FindObjectsOfType<eng::Image>(true)) {
        if (eng::Sprite* s = image->sprite()) {
            EXPECT_TRUE(s->loaded()) << image->name() << ": " << s->m_Texture;
        }
    }

    auto* joystick = JoystickScreen::Instance();
    ASSERT_NE(joystick, nullptr);
    eng::GameObject* hint = joystick->m_SteerHint.get();
    ASSERT_NE(hint, nullptr);
    ASSERT_NO_FATAL_FAILURE(TapThroughToTheRun());
    Frames(8 * 60);
    EXPECT_EQ(joystick->state(), ScreenState::Shown);
    EXPECT_TRUE(hint->activeInHierarchy()) << "no steering yet: the hint is still up";

    // A finger held still does not count; one dragged sideways does.
    const glm::vec2 at(eng::Application::screenWidth() * 0.5f, eng::Application::screenHeight() * 0.2f);
    auto* input = eng::InputModule::Get();
    input->PushFingerDown(0, at);
    Frames(10);
    EXPECT_TRUE(hint->activeInHierarchy());
    EXPECT_FALSE(Vantorix::Data::Local::PlayerData::Instance()->m_Data->m_HasSteered);
    for (int i = 1; i <= 10; ++i) {
        input->PushFingerMove(0, at + glm::vec2(4.0f * i, 0));
        Frames(1);
    }
    input->PushFingerUp(0, at + glm::vec2(40, 0));
    Frames(1);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_TRUE(Vantorix::Data::Local::PlayerData::Instance()->m_Data->m_HasSteered);

    joystick->Hide();
    Frames(30);
    joystick->Show();
    Frames(30);
    EXPECT_FALSE(hint->activeSelf()) << "a steered player does not see the hint again";
}

// A failed run: the failed screen comes up over the track, and its restart button, pressed
// where it is drawn, sets the same level up again and takes the failed screen away.
TEST_F(UISceneTest, FailedScreenComesUpAndItsRestartButtonWorksWhereItIsDrawn) {
    Boot();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    ASSERT_NO_FATAL_FAILURE(TapThroughToTheRun());

    // The failure is triggered directly on the game screen, so the test does not depend on how the
    // run itself goes.
    GameScreen::Instance()->OnClickFailLevel();
    ASSERT_TRUE(RunUntil("LevelFailStart:0", 120));
    Frames(30);
    auto* failed = FailedScreen::Instance();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->state(), ScreenState::Shown);
    EXPECT_EQ(GameScreen::Instance()->state(), ScreenState::Hidden);
    UIButtonBinding* restart = Binding("OnClickRestartBtn", "FailedScreen");
    ASSERT_NE(restart, nullptr);
    ASSERT_TRUE(restart->gameObject()->activeInHierarchy());
    // The way to the first run already logged the setup and the ready prompt of level index 0.
    // Without clearing, those old entries could satisfy the waits below.
    events.clear();
    TapAt(Centre(restart->gameObject()));
    // The failed stage ends first, then the level is set up, then the prompt comes, with no tap on
    // the tap-to-play screen in between.
    ASSERT_TRUE(RunUntil("LevelFailEnd:0", 120));
    ASSERT_TRUE(RunUntil("LevelSetupEnd:0", 600)) << "the same level again";
    ASSERT_TRUE(RunUntil("WaitPlayerActStart:0", 120)) << "a restart goes straight to the ready prompt";
    Frames(30);
    EXPECT_EQ(failed->state(), ScreenState::Hidden);
    EXPECT_FALSE(failed->ContentRoot()->activeSelf());
    EXPECT_EQ(WaitPlayerActScreen::Instance()->state(), ScreenState::Shown);
    EXPECT_EQ(MyErrors(), std::vector<std::string>{});
}

// Every text and button on screen lies inside the screen, on the tap-to-play screen, the ready
// prompt and the run: a text placed off the screen leaves an empty strip where words belong.
TEST_F(UISceneTest, EveryTextAndButtonOnScreenLiesInsideTheScreen) {
    // The moment's name goes into each message, because the same check runs for three screens.
    // EXPECT is used so that one call reports all the widgets that stick out.
    auto checkShown = [](const char* moment) {
        eng::Canvas::ForceUpdateCanvases();
        const float w = static_cast<float>(eng::Application::screenWidth()), h = static_cast<float>(eng::Application::screenHeight());
        int checked = 0;
        auto inside = [&](eng::GameObject* go) {
            // Inactive widgets are neither checked nor counted.
            if (!go->activeInHierarchy()) return;
            ++checked;
            const auto c = dynamic_cast<eng::RectTransform*>(go->transform())->GetWorldCorners();
            // Lets through rounding at the edges: a left edge at -0.5 passes, one at -2 does not.
            constexpr float slack = 1.0f;
            EXPECT_TRUE(c[0].x >= -slack && c[0].y >= -slack && c[2].x <= w + slack && c[2].y <= h + slack)
                << moment << ": " << go->name() << " spans (" << c[0].x << ", " << c[0].y << ") .. (" << c[2].x << ", " << c[2].y
                << ") on a " << w << " x " << h << " screen";
        };
        // A text without a canvas is not drawn on the screen, and an empty one shows nothing
        // wherever it lies.
        for (auto* t : eng::FindObjectsOfType<eng::Text>())
            if (t->canvas() && !t->text().empty()) inside(t->gameObject());
        for (auto* b : eng::FindObjectsOfType<UIButtonBinding>()) inside(b->gameObject());
        // At least three widgets must have been looked at; otherwise the check would pass on an
        // empty screen.
        EXPECT_GT(checked, 2) << moment << ": the screen's widgets were found";
    };
    Boot();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    // The splash has to be gone, or its texts would be measured along with this screen's.
    Frames(90);
    checkShown("tap to play");
    TapAt(Centre(Binding("OnClickPlayBtn", "TapToPlayScreen")->gameObject()));
    ASSERT_TRUE(RunUntil("WaitPlayerActStart:0", 120));
    Frames(60);
    checkShown("ready prompt");
    TapAt(Centre(Binding("OnClickPlayBtn", "WaitPlayerActScreen")->gameObject()));
    ASSERT_TRUE(RunUntil("PlayStart:0", 120));
    Frames(60);
    checkShown("run");
}

// A data folder that cannot be made (a path under a regular file, which fails for root too): the
// banner tells the player, the log says it once, and the run goes on.
TEST_F(UISceneTest, ProgressThatCannotBeSavedIsToldOnceAndPlayGoesOn) {
    std::ofstream(dataDir / "file") << "x";
    eng::Application::SetPersistentDataPath((dataDir / "file" / "data").string());
    Boot();
    TapThroughToTheRun();
    auto banners = eng::FindObjectsOfType<SaveWarningBanner>();
    ASSERT_EQ(banners.size(), 1u);
    eng::GameObject* banner = banners[0]->m_Banner.get();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->activeInHierarchy()) << "told at the start, not at the first save";
    eng::Canvas::ForceUpdateCanvases();
    const auto c = dynamic_cast<eng::RectTransform*>(banner->transform())->GetWorldCorners();
    EXPECT_TRUE(c[0].x >= -1 && c[0].y >= -1 && c[2].x <= eng::Application::screenWidth() + 1 &&
                c[2].y <= eng::Application::screenHeight() + 1);
    Frames(2 * 61 * 60); // two save periods
    EXPECT_TRUE(banner->activeInHierarchy());
    auto* text = banner->GetComponentInChildren<eng::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Progress cannot be saved");
    int told = 0;
    for (const auto& e : errors) told += e.find("progress cannot be saved") != std::string::npos;
    EXPECT_EQ(told, 1);
    EXPECT_GT(eng::Time::frameCount(), 2 * 61 * 60) << "the run went on";

    // Once saving works again the banner goes.
    eng::Application::SetPersistentDataPath(dataDir.string());
    ASSERT_TRUE(Vantorix::Data::Local::PlayerData::SaveData());
    Frames(1);
    EXPECT_FALSE(banner->activeInHierarchy());
}

TEST_F(UISceneTest, TheShopOpensFromTheWaitScreenAndATapOnBuyPaysForAnItemOnSale) {
    Boot();
    ASSERT_TRUE(RunUntil("LevelSetupEnd:0"));
    D().m_CurrentLevelIndex = 1; // level 2: the red skin (500) is on sale, the gold one not yet
    D().m_Currencies.m_Coin.m_Value = 600;
    Frames(90);
    TapAt(Centre(Binding("OnClickPlayBtn", "TapToPlayScreen")->gameObject()));
    ASSERT_TRUE(RunUntil("WaitPlayerActStart:1", 120));
    Frames(30);
    UIButtonBinding* open = Binding("OnClickOpenShopBtn", "ShopScreen");
    ASSERT_NE(open, nullptr);
    TapAt(Centre(open->gameObject()));
    Frames(30);
    auto* shop = ShopScreen::Instance();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->state(), ScreenState::Shown);
    ShopGroup* group = shop->GetActiveGroup();
    ASSERT_NE(group, nullptr);
    ShopTab* skins = group->GetActiveTab();
    ASSERT_NE(skins, nullptr);
    EXPECT_EQ(skins->gameObject()->name(), "SkinsTab") << "the first tab the first time";

    ShopItemView* red = nullptr;
    for (auto* v : skins->m_Container->GetComponentsInChildren<ShopItemView>())
        if (v->m_Item->m_StaticData.m_Id == "Skin_Red") red = v;
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->m_PriceText->text(), "500");
    TapAt(Centre(red->m_BuyButton->gameObject()));
    Frames(2);
    EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, 100);
    EXPECT_EQ(red->m_PriceText->text(), "OWNED");

    // The trails tab, then back: the shop reopens on the tab left last.
    UIButtonBinding* trails = nullptr;
    for (auto* b : eng::FindObjectsOfType<UIButtonBinding>())
        if (b->m_Handler == "OnClickOpenBtn" && b->m_Target.get() && b->m_Target.get()->gameObject()->name() == "TrailsTab") trails = b;
    ASSERT_NE(trails, nullptr);
    TapAt(Centre(trails->gameObject()));
    Frames(2);
    EXPECT_EQ(group->GetActiveTab()->gameObject()->name(), "TrailsTab");
    TapAt(Centre(Binding("OnClickCloseShopBtn", "ShopScreen")->gameObject()));
    Frames(30);
    EXPECT_EQ(shop->state(), ScreenState::Hidden);
    EXPECT_FALSE(shop->ContentRoot()->activeInHierarchy());
    TapAt(Centre(open->gameObject()));
    Frames(30);
    EXPECT_EQ(shop->GetActiveGroup()->GetActiveTab()->gameObject()->name(), "TrailsTab");
    EXPECT_TRUE(MyErrors().empty()) << MyErrors().front();
}

// As a player: on the wait screen, SHOP, then BUY and EQUIP on the red skin and on the spark
// trail, each tapped where it is drawn. The runner and the exit figure wear red at once, and the
// trail runs behind the runner once the level is played.
TEST_F(UISceneTest, SkinsAndTrailsBoughtAndPutOnInTheShopDressTheRunner) {
    auto* report = static_cast<Vantorix::Debug::RunReport*>(
        rt->AddModule(std::make_unique<Vantorix::Debug::RunReport>((dataDir / "report.json").string())));
    Boot();
    ASSERT_TRUE(RunUntil("LevelSetupEnd:0"));
    D().m_CurrentLevelIndex = 2; // level 3: the red skin and the spark trail are on sale
    D().m_Currencies.m_Coin.m_Value = 1400;
    Frames(90);
    TapAt(Centre(Binding("OnClickPlayBtn", "TapToPlayScreen")->gameObject()));
    ASSERT_TRUE(RunUntil("WaitPlayerActStart:2", 120));
    Frames(30);
    UIButtonBinding* open = Binding("OnClickOpenShopBtn", "ShopScreen");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->gameObject()->activeInHierarchy()) << "the shipped tuning offers the shop";
    TapAt(Centre(open->gameObject()));
    Frames(30);
    auto* shop = ShopScreen::Instance();
    ASSERT_EQ(shop->state(), ScreenState::Shown);
    EXPECT_FALSE(WaitPlayerActScreen::Instance()->ContentRoot()->activeSelf()) << "the shop covers the wait screen";

    auto row = [](const char* id) -> ShopItemView* {
        for (auto* v : eng::FindObjectsOfType<ShopItemView>())
            if (v->m_Item->m_StaticData.m_Id == id) return v;
        return nullptr;
    };
    auto bodies = [] {
        std::vector<eng::MeshRenderer*> out;
        auto* runner = Vantorix::RunnerGenerator::Runner::Instance();
        for (auto* figure : {runner->m_RunnerPlayer.get(), runner->m_SimulationExitPlayer.get()})
            for (auto* r : figure->gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true))
                if (r->gameObject()->name() == "Body") out.push_back(r);
        return out;
    };
    ASSERT_EQ(bodies().size(), 2u) << "the runner's and the exit figure's";
    auto* redSkin = Vantorix::Data::ShopPurchases::Find("Skin_Red");
    for (auto* body : bodies()) EXPECT_NE(body->sharedMaterial(), redSkin->m_Material.get());

    // The selected tab is marked, the other is not.
    auto tab = [&](const char* name) { return shop->GetActiveGroup()->GetActiveTab()->gameObject()->name() == name; };
    ShopTab* skins = shop->GetActiveGroup()->m_Tabs[0].get();
    ShopTab* trails = shop->GetActiveGroup()->m_Tabs[1].get();
    EXPECT_TRUE(tab("SkinsTab"));
    EXPECT_TRUE(skins->m_SelectedMark->activeInHierarchy());
    EXPECT_FALSE(trails->m_SelectedMark->activeSelf());

    ShopItemView* red = row("Skin_Red");
    ASSERT_NE(red, nullptr);
    TapAt(Centre(red->m_BuyButton->gameObject()));
    Frames(2);
    EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, 900);
    EXPECT_EQ(red->m_ButtonText->text(), "EQUIP");
    for (auto* body : bodies()) EXPECT_NE(body->sharedMaterial(), redSkin->m_Material.get()) << "bought, not yet worn";
    TapAt(Centre(red->m_BuyButton->gameObject()));
    Frames(2);
    EXPECT_EQ(red->m_PriceText->text(), "EQUIPPED");
    for (auto* body : bodies()) EXPECT_EQ(body->sharedMaterial(), redSkin->m_Material.get());

    TapAt(Centre(trails->m_Button->gameObject()));
    Frames(30); // the new page's buttons take taps once they could be seen
    EXPECT_TRUE(tab("TrailsTab"));
    EXPECT_TRUE(trails->m_SelectedMark->activeInHierarchy());
    EXPECT_FALSE(skins->m_SelectedMark->activeSelf());
    ShopItemView* spark = row("Trail_Spark");
    ASSERT_NE(spark, nullptr);
    TapAt(Centre(spark->m_BuyButton->gameObject()));
    Frames(2);
    TapAt(Centre(spark->m_BuyButton->gameObject()));
    Frames(2);
    EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, 100);
    EXPECT_EQ(spark->m_PriceText->text(), "EQUIPPED");
    ASSERT_EQ(D().m_Equipped.size(), 2u);

    TapAt(Centre(Binding("OnClickCloseShopBtn", "ShopScreen")->gameObject()));
    Frames(30);
    EXPECT_TRUE(WaitPlayerActScreen::Instance()->ContentRoot()->activeSelf()) << "the wait screen is back";
    TapAt(Centre(Binding("OnClickPlayBtn", "WaitPlayerActScreen")->gameObject()));
    ASSERT_TRUE(RunUntil("PlayStart:2", 120));
    Frames(120);
    auto* trail = Vantorix::RunnerGenerator::Runner::Instance()->m_RunnerPlayer->gameObject()->GetComponent<RunnerTrail>();
    ASSERT_NE(trail, nullptr);
    ASSERT_NE(trail->trail(), nullptr);
    auto* ribbon = trail->trail()->GetComponent<TrailRibbon>();
    int drawn = 0;
    for (const auto& slab : ribbon->slabs()) {
        if (!slab->enabled()) continue;
        ++drawn;
        EXPECT_EQ(slab->sharedMaterial(), spark->m_Item->m_Material.get());
    }
    EXPECT_GE(drawn, ribbon->m_Segments / 2) << "two seconds of running lay a trail";
    for (auto* body : bodies()) EXPECT_EQ(body->sharedMaterial(), redSkin->m_Material.get()) << "still red on the run";
    const auto json = report->ToJson();
    ASSERT_EQ(json["levels"].size(), 1u);
    EXPECT_EQ(json["levels"][0]["equippedSkin"], "Skin_Red");
    EXPECT_EQ(json["levels"][0]["equippedTrail"], "Trail_Spark");
    EXPECT_TRUE(MyErrors().empty()) << MyErrors().front();
}

// With the shop switched off in the tuning its button is not on the wait screen, and the open
// handler keeps it closed.
TEST_F(UISceneTest, AShopSwitchedOffInTheTuningCannotBeOpened) {
    Boot();
    ASSERT_TRUE(RunUntil("LevelSetupEnd:0"));
    RV().m_Parameters.m_ShopActive = false;
    Frames(90);
    TapAt(Centre(Binding("OnClickPlayBtn", "TapToPlayScreen")->gameObject()));
    ASSERT_TRUE(RunUntil("WaitPlayerActStart:0", 120));
    Frames(30);
    UIButtonBinding* open = Binding("OnClickOpenShopBtn", "ShopScreen");
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->gameObject()->activeSelf());
    ShopScreen::Instance()->OnClickOpenShopBtn();
    Frames(30);
    EXPECT_EQ(ShopScreen::Instance()->state(), ScreenState::Hidden);
}
