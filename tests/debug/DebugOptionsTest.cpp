/*
 * Runs the whole game with its debug console and checks that options typed as text reach the live
 * level, the log, the listeners and the save file. Each console test first boots to the
 * tap-to-play screen, turns the console on and takes the one options object registered with the
 * panel. Values then go in through the panel's text path and are checked on the light, fog, sky or
 * player record. Later tests change or reload the level and check that the options object and its
 * values carry over to the new scene.
 */
#include <fstream>
#include <functional>
#include <sstream>

#include "debug/DebugOptions.h"
#include "flow/GameFixture.h"
#include "flow/LevelManager.h"
#include "flow/PerformanceManager.h"
#include "platform/assets/Resources.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/FrameRateCounter.h"

using namespace Vantorix::Managers;
using Vantorix::Debug::DebugOptions;
using GMState = GameManager::State;

namespace {

// Holds the options object and the labels it has announced. The pointer stays null until
// BootWithConsole has run, so a test calls that first.
struct DebugOptionsGame : GameFixture {
    DebugOptions* options = nullptr;
    std::vector<std::string> changed;

    // Boots to the first tap-to-play screen with the debug console switched on.
    void BootWithConsole() {
        // The module has to be added before the boot. The console flag is set only once the first
        // screen is reached, so PerformanceManager::Setup is called again to act on it, and one
        // more frame passes before the panel is expected to hold its container.
        rt->AddModule(std::make_unique<Vantorix::Debug::DebugOptionsModule>());
        Boot();
        ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
        RV().m_Parameters.m_DebugConsole = true;
        PerformanceManager::Instance()->Setup();
        Frames(1);
        ASSERT_EQ(eng::DebugPanel::containers().size(), 1u);
        options = &DebugOptions::Current();
        // The listener captures this fixture and appends each label. Nothing clears the list by
        // itself, so a test that compares it exactly must empty it first.
        options->PropertyChanged.AddListener([this](const std::string& label) { changed.push_back(label); });
    }
    void TearDown() override {
        // Clears the flag that BootWithConsole set, before the base fixture takes the game down.
        RV().m_Parameters.m_DebugConsole = false;
        GameFixture::TearDown();
    }
    // Looks the light up on each call. A level change brings another light, so a stored pointer
    // would still mean the old level's.
    eng::Light* LevelLight() { return LevelManager::Instance()->m_Light_1.get(); }
    // Takes the value as text, as the panel does, so parsing is tested too. False means that the
    // option refused the text.
    bool Set(const std::string& option, const std::string& text) { return eng::DebugPanel::SetFromText(*options, option, text); }
    // Reads the file afresh each time, so the result is what is on disk now. A file that cannot be
    // opened gives an empty string.
    std::string SaveFile() {
        std::ifstream f(dataDir / "data.json");
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Takes level 0 to its end and waits for the setup of level 1; the number after the colon in
    // an event is the level index. It returns void because gtest's ASSERT macros need that.
    void PlayToNextLevel() {
        ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
        Tap();
        ASSERT_TRUE(RunUntil("WaitPlayerActStart:0"));
        // The player's act and the finishing state are set on the manager directly, so no real run
        // has to be played. The state must be in place before CompleteLevel is called.
        GM()->m_IsPlayerAct = true;
        ASSERT_TRUE(RunUntil("PlayStart:0"));
        GM()->m_State = GMState::Finishing;
        GM()->CompleteLevel();
        ASSERT_TRUE(RunUntil("LevelCompleteStart:0"));
        GM()->NextLevel();
        ASSERT_TRUE(RunUntil("LevelSetupEnd:1"));
        Frames(1);
    }
};

// Uses the plain game fixture, so the module is present but the console flag is never switched on
// by the test.
TEST_F(GameFixture, WithoutTheDebugConsoleThereIsNoPanelAndNoCounter) {
    rt->AddModule(std::make_unique<Vantorix::Debug::DebugOptionsModule>());
    Boot();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    EXPECT_FALSE(eng::DebugPanel::initialized());
    EXPECT_TRUE(eng::DebugPanel::containers().empty());
    eng::DebugPanel::visible(true);
    EXPECT_FALSE(eng::DebugPanel::visible()) << "a panel never initialised does not open";
    EXPECT_FALSE(PerformanceManager::Instance()->m_FPSCounter->activeSelf());
}

TEST_F(DebugOptionsGame, TheConsoleShowsTheCounterAndTheOptionsInTheirCategories) {
    BootWithConsole();
    eng::GameObject* counter = PerformanceManager::Instance()->m_FPSCounter.get();
    ASSERT_TRUE(counter->activeSelf());
    EXPECT_NE(counter->GetComponent<eng::FrameRateCounter>(), nullptr) << "the counter object counts";
    const auto rows = eng::DebugPanel::PropertiesByCategory(*options);
    std::vector<std::string> categories;
    for (const auto& [name, props] : rows) categories.push_back(name);
    // The categories are compared as an ordered list, so moving one in the panel fails here even
    // if none is lost. The indexes into rows below rest on the same order: rows[3] is the vertical
    // fog.
    EXPECT_EQ(categories,
              (std::vector<std::string>{"Game Settings", "Light Settings", "Fog Settings", "Vertical Fog Settings", "SkyBox Settings"}));
    ASSERT_EQ(rows[0].second.size(), 3u);
    EXPECT_EQ(rows[0].second[0]->name, "CurrentLevel");
    EXPECT_EQ(rows[0].second[1]->name, "CoinAmount");
    EXPECT_EQ(rows[0].second[2]->name, "BuyShopItem");
    // Options are found by their exact name, and the case table in the next test uses this same
    // spelling.
    EXPECT_EQ(rows[3].second[0]->name, "VeticalFogActive");
    const auto buttons = eng::DebugPanel::ActionsByCategory(*options);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].first, "Game Settings");
    EXPECT_EQ(buttons[0].second.size(), 3u);
}

TEST_F(DebugOptionsGame, EachOptionAppliesToTheLevelLogsAndNotifies) {
    BootWithConsole();
    // The shipped level's own vertical fog and sky are what the options act on.
    LevelManager::Instance()->FindLevelObjects();
    eng::GameObject* fog = LevelManager::Instance()->m_VerticalFog.get();
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(fog->scene()->name(), "Level01");
    // The shared material is the one the option changes, so the checks below can read colour and
    // density from this pointer.
    eng::Material* fogMat = fog->GetComponent<eng::MeshRenderer>()->sharedMaterial();
    ASSERT_NE(fogMat, nullptr);
    ASSERT_NE(eng::RenderSettings::skybox(), nullptr);
    // Kept so that the position case can show that only y changes while x and z stay where the
    // level put them.
    const glm::vec3 fogAt = fog->transform()->position();
    ASSERT_NE(LevelLight(), nullptr);
    ASSERT_EQ(LevelLight()->gameObject()->scene()->name(), "Level01") << "the level's own light";

    // One option to set. The text is both what is typed and what must be read back, and the label
    // is expected in the notification as well as at the start of the log entry.
    struct Case {
        const char *option, *text, *label;
        std::function<bool()> applied;
    };
    const eng::Color red{1, 0, 0, 1};
    // The three spellings of red, "F00", "FF0000" and "FF0000FF", must all give the same opaque
    // colour. CurrentLevel is checked on the option alone, since the jump itself needs the
    // LoadLevel action.
    const std::vector<Case> cases = {
        {"CoinAmount", "50000", "Coin Amount", [&] { return D().m_Currencies.m_Coin.m_Value == 50000; }},
        {"CurrentLevel", "7", "Current Level", [&] { return options->CurrentLevel() == 7; }},
        {"LightColor", "FF0000", "Light Color", [&] { return LevelLight()->color() == red; }},
        {"LightIntensity", "0.4", "Light Intensity", [&] { return LevelLight()->intensity() == 0.4f; }},
        {"AmbientLight", "F00", "Ambient Light Color", [&] { return eng::RenderSettings::ambientLight() == red; }},
        {"FogActive", "false", "Fog Active", [] { return !eng::RenderSettings::fog(); }},
        {"FogColor", "FF0000FF", "Fog Color", [&] { return eng::RenderSettings::fogColor() == red; }},
        {"FogStart", "12", "Fog Start", [] { return eng::RenderSettings::fogStartDistance() == 12; }},
        {"FogEnd", "80", "Fog End", [] { return eng::RenderSettings::fogEndDistance() == 80; }},
        {"VeticalFogActive", "false", "Vertical Fog Active", [&] { return !fog->activeSelf(); }},
        {"VerticalFogColor", "FF0000", "Vertical Fog Color", [&] { return fogMat->GetColor("Color_58E0201D") == red; }},
        {"VerticalFogDensity", "0.02", "Vertical Fog Density", [&] { return fogMat->GetFloat("Vector1_BF525535") == 0.02f; }},
        {"VerticalFogPosY", "2.5", "Vertical Fog Position",
         [&] { return fog->transform()->position() == glm::vec3(fogAt.x, 2.5f, fogAt.z); }},
        {"SkyBoxColor_1", "FF0000", "Skybox Color 1",
         [] {
             return eng::RenderSettings::skybox()->GetColor("_TopColor") == eng::Color{1, 0, 0, 1};
         }},
        {"SkyBoxColor_2", "FF0000", "Skybox Color 2",
         [] {
             return eng::RenderSettings::skybox()->GetColor("_BottomColor") == eng::Color{1, 0, 0, 1};
         }},
        {"SkyBoxIntensity", "1.5", "Skybox Intensity", [] { return eng::RenderSettings::skybox()->GetFloat("_Intensity") == 1.5f; }},
        {"SkyBoxSaturation", "0.5", "Skybox Saturation", [] { return eng::RenderSettings::skybox()->GetFloat("_Saturation") == 0.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Both records are emptied for each case, so exactly one notification is allowed and an
        // earlier log entry cannot satisfy the check.
        changed.clear();
        infos.clear();
        ASSERT_TRUE(Set(c.option, c.text));
        EXPECT_TRUE(c.applied());
        EXPECT_EQ(changed, std::vector<std::string>{c.label});
        EXPECT_TRUE(Logged(infos, std::string(c.label) + ": ")) << "the log names the option";
        // The option returns the text in the form it was typed: "F00" stays "F00" and is not
        // widened to six digits.
        EXPECT_EQ(eng::OptionValueText(options->FindProperty(c.option)->get()), c.text);
    }
    // The wallet is changed behind the option's back to show that the link runs one way, from
    // option to wallet.
    D().m_Currencies.m_Coin.m_Value = 3;
    EXPECT_EQ(options->CoinAmount(), 50000u) << "the option keeps the value last set, not the wallet's";
}

TEST_F(DebugOptionsGame, BadColoursAndMissingObjectsAreRefusedAndChangeNothing) {
    BootWithConsole();
    const eng::Color before = LevelLight()->color();
    errors.clear();
    EXPECT_FALSE(Set("LightColor", "reddish"));
    EXPECT_EQ(LevelLight()->color(), before);
    EXPECT_EQ(options->LightColor(), "FFF4D6") << "the default stays";
    EXPECT_TRUE(Logged(errors, "\"reddish\" is not a colour"));
    // A level without a vertical fog or a skybox material.
    LevelManager::Instance()->m_VerticalFog.reset();
    // With both objects gone the setters have nothing to act on. They must log an error, return
    // false and keep their old value.
    eng::RenderSettings::skybox(nullptr);
    EXPECT_FALSE(Set("VerticalFogDensity", "0.1"));
    EXPECT_FALSE(Set("SkyBoxIntensity", "2"));
    EXPECT_TRUE(Logged(errors, "no vertical fog object"));
    EXPECT_TRUE(Logged(errors, "no skybox material"));
    EXPECT_EQ(options->VerticalFogDensity(), 0.05f);
    // Covers all three refused calls at once: a refusal never notifies.
    EXPECT_TRUE(changed.empty());
}

TEST_F(DebugOptionsGame, ALightAndFogSetOnOneLevelShowOnTheNext) {
    BootWithConsole();
    // Kept only to compare addresses. It must not be dereferenced after the level change, when its
    // scene may be gone.
    eng::Light* first = LevelLight();
    ASSERT_TRUE(Set("LightColor", "FF0000"));
    ASSERT_TRUE(Set("FogColor", "00FF00"));
    ASSERT_TRUE(Set("FogEnd", "55"));
    // The next level brings its own light and fog, so the values set above can show there only if
    // they are applied again.
    PlayToNextLevel();
    eng::Light* second = LevelLight();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->gameObject()->scene()->name(), "Level02");
    EXPECT_EQ(second->color(), (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(eng::RenderSettings::fogColor(), (eng::Color{0, 1, 0, 1})) << "over the level's own fog colour";
    EXPECT_EQ(eng::RenderSettings::fogEndDistance(), 55);
}

TEST_F(DebugOptionsGame, SaveResetAndLevelJumpFromThePanel) {
    BootWithConsole();
    ASSERT_TRUE(Set("CoinAmount", "50000"));
    ASSERT_TRUE(eng::DebugPanel::Invoke(*options, "SavePlayerData"));
    // The search text has no spaces and follows the nesting of the record, so it depends on the
    // save being compact JSON with these fields in front.
    EXPECT_NE(SaveFile().find("\"m_Currencies\":{\"m_Coin\":{\"m_Value\":50000"), std::string::npos) << SaveFile();
    ASSERT_TRUE(eng::DebugPanel::Invoke(*options, "ResetPlayerData"));
    EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, 0);
    // No save is invoked after the reset, so the reset itself must have written the file.
    EXPECT_EQ(SaveFile().find("50000"), std::string::npos) << "a fresh record over the file";

    ASSERT_TRUE(Set("CurrentLevel", "3"));
    ASSERT_TRUE(eng::DebugPanel::Invoke(*options, "LoadLevel"));
    // The option counts levels from 1 and the record from 0, so 3 is stored as index 2 and later
    // loads Level03.
    EXPECT_EQ(D().m_CurrentLevelIndex, 2);
    // Gives the restart up to ten frames to come down to a single scene.
    for (int i = 0; i < 10 && SceneNames().size() != 1; ++i) Frames(1);
    // Old events are dropped and listening starts again, so the wait below can be met only by the
    // restarted game.
    events.clear();
    Listen();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:2"));
    EXPECT_EQ(SceneNames().back(), "Level03");
    EXPECT_EQ(options->CurrentLevel(), 3) << "the options outlive the restart";
    EXPECT_EQ(LevelLight()->gameObject()->scene()->name(), "Level03") << "the new level manager is followed";
}

} // namespace
