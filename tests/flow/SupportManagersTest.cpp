/*
 * Checks the managers that run beside the level loop: the rate-us timer, the reaction to low
 * memory, the debug display and the debug level jump. The tests bring the loop to a known state,
 * call the manager directly and read its effect from the log, the player data or the open scenes.
 */
#include "flow/GameFixture.h"

#include "flow/AdsManager.h"
#include "flow/PerformanceManager.h"

using namespace Vantorix::Managers;

TEST_F(GameFixture, RateUsCountsOnlyPlayTime) {
    Boot();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    Frames(120);
    AdsManager* ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->rateUsTimer(), 0) << "menus do not count";
    Tap();
    GM()->m_IsPlayerAct = true;
    ASSERT_TRUE(RunUntil("PlayStart:0"));
    // 90 frames are 1.5 seconds of play, still too short for the prompt. The next 60 bring it to
    // 2.5 seconds, and showing the prompt sets the timer back to 0.
    Frames(90);
    ads->ShowRateUs();
    EXPECT_FALSE(Logged(infos, "Rate Us Show"));
    Frames(60);
    ads->ShowRateUs();
    EXPECT_EQ(CountLogged(infos, "Rate Us Show"), 1);
    EXPECT_EQ(ads->rateUsTimer(), 0);
}

TEST_F(GameFixture, LowMemorySilencesSoundAndHaptics) {
    Boot();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    eng::Application::NotifyLowMemory();
    EXPECT_FALSE(D().m_Settings.m_IsSoundOn);
    EXPECT_FALSE(D().m_Settings.m_IsHapticOn);
}

TEST_F(GameFixture, DebugCounterFollowsTheTuning) {
    Boot();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    PerformanceManager* pm = PerformanceManager::Instance();
    ASSERT_NE(pm->m_FPSCounter.get(), nullptr);
    EXPECT_FALSE(pm->m_FPSCounter->activeSelf());
    EXPECT_FALSE(pm->debugPanelInitialized());
    RV().m_Parameters.m_DebugConsole = true;
    pm->Setup();
    EXPECT_TRUE(pm->m_FPSCounter->activeSelf());
    EXPECT_TRUE(pm->debugPanelInitialized());
    RV().m_Parameters.m_DebugConsole = false;
}

TEST_F(GameFixture, DebugLevelJumpSavesAndBootsAgainAtThatLevel) {
    Boot();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    // The jump takes a level number counted from 1, so 2 is stored as index 1.
    PerformanceManager::Instance()->LoadLevel(2);
    EXPECT_EQ(D().m_CurrentLevelIndex, 1);
    EXPECT_NE(std::filesystem::file_size(dataDir / "data.json"), 0u);
    // The return to the lone loader scene takes some frames; ten is the limit.
    for (int i = 0; i < 10 && SceneNames().size() != 1; ++i) Frames(1);
    ASSERT_EQ(SceneNames(), (std::vector<std::string>{"LoaderScene"}));
    events.clear();
    Listen();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:1"));
    EXPECT_EQ(SceneNames().back(), "Level02");
}
