/*
 * Plays the level loop end to end and checks its order, its saves and its limits. A test typically
 * boots, waits for a state's Start event, gives the input that state waits for (a tap, the
 * player's press, or a call such as CompleteLevel or NextLevel) and compares the event journal,
 * the open scenes and the player data. Tests that need a given save write data.json before the
 * boot reads it. Some tests change states or settings and put them back before they end.
 */
#include "flow/GameFixture.h"

#include "platform/time/Time.h"

using namespace Vantorix::Managers;
using GMState = GameManager::State;
using Strings = std::vector<std::string>;

TEST_F(GameFixture, BootRunsToTheTapWithTheLevelLoaded) {
    Boot();
    // The load progress is 0 from the clear until the level scene reports, and never shows 1.
    std::vector<float> progress;
    // These listeners run beside the journal's own and read the progress at the moment of each
    // event; after the run only the last value would be left.
    EventManager::StartListening(
        "LevelClearEnd", EventListener(&progress, "clear", [&](const EventParams*) { progress.push_back(GM()->m_LevelLoadProgression); }));
    EventManager::StartListening(
        "LevelSetupEnd", EventListener(&progress, "setup", [&](const EventParams*) { progress.push_back(GM()->m_LevelLoadProgression); }));
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_EQ(progress[0], 0.0f);
    EXPECT_GT(progress[1], 0.0f);
    EXPECT_LT(progress[1], 1.0f);
    EXPECT_EQ(events, (Strings{"LevelClearStart:0", "LevelClearEnd:0", "LevelSetupStart:0", "LevelSetupEnd:0", "WaitTapToPlayStart:0"}));
    EXPECT_EQ(SceneNames(), (Strings{"LoaderScene", "UIScene", "Level01"}));
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Level01");
    EXPECT_EQ(GM()->m_State, GMState::WaitingTapToPlay);
    EXPECT_EQ(GM()->m_DebugSceneName, "") << "only the loader was loaded at start";
    // Ten listed levels, then the eight from the third on repeated 100 times: 810.
    EXPECT_EQ(GM()->m_Levels.size(), 10u + 100u * 8u);
    EXPECT_TRUE(Logged(infos, "[PlayerData]  Player Data Can't Load. New Data Created"));
    EXPECT_EQ(D().m_IncrementalData.m_Data.size(), 5u) << "the upgrades were set up";

    Frames(300);
    EXPECT_EQ(events.size(), 5u) << "the loop waits for the tap";
}

TEST_F(GameFixture, OneLevelRoundTripAndTheSkippedTapOnTheNext) {
    Boot();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    Tap();
    ASSERT_TRUE(RunUntil("WaitPlayerActStart:0"));
    EXPECT_EQ(GM()->m_State, GMState::WaitingPlayerAct);
    GM()->m_IsPlayerAct = true;
    ASSERT_TRUE(RunUntil("PlayStart:0"));
    Frames(2);
    EXPECT_EQ(GM()->m_State, GMState::Playing);
    EXPECT_FALSE(GM()->m_IsPlayerAct) << "the press is consumed";
    ASSERT_EQ(eng::Analytics::Reports().size(), 1u);
    EXPECT_EQ(eng::Analytics::Reports()[0]["params"]["level"], 1);

    D().m_InGameCurrencies.m_Coin.m_Value = 120;
    GM()->CompleteLevel();
    EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, 120);
    ASSERT_TRUE(RunUntil("LevelCompleteStart:0"));
    Frames(5);
    EXPECT_EQ(GM()->m_State, GMState::Completed) << "the complete state waits for the screen";
    GM()->NextLevel();
    ASSERT_TRUE(RunUntil("WaitPlayerActStart:1"));
    // The index moves on inside the NextLevel state, so its Start carries 0 and its End carries 1.
    // Level 1 goes from LevelSetup straight to WaitPlayerAct, with no tap.
    EXPECT_EQ(events,
              (Strings{"LevelClearStart:0",   "LevelClearEnd:0",      "LevelSetupStart:0",    "LevelSetupEnd:0",    "WaitTapToPlayStart:0",
                       "WaitTapToPlayEnd:0",  "WaitPlayerActStart:0", "WaitPlayerActEnd:0",   "PlayStart:0",        "PlayEnd:0",
                       "FinishStart:0",       "FinishEnd:0",          "LevelCompleteStart:0", "LevelCompleteEnd:0", "NextLevelStart:0",
                       "NextLevelEnd:1",      "LevelClearStart:1",    "LevelClearEnd:1",      "LevelSetupStart:1",  "LevelSetupEnd:1",
                       "WaitPlayerActStart:1"}));
    EXPECT_EQ(SceneNames(), (Strings{"LoaderScene", "UIScene", "Level02"}));
    EXPECT_EQ(D().m_CurrentLevelIndex, 1);
    EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, 120) << "coins still held when the next level begins are not paid twice";
    EXPECT_EQ(GM()->m_LastLevelIndex, 0);
    EXPECT_EQ(D().m_LevelLoopCount, 0);
}

TEST_F(GameFixture, FailedLevelReplaysTheSameIndex) {
    Boot();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    Tap();
    ASSERT_TRUE(RunUntil("WaitPlayerActStart:0"));
    GM()->m_IsPlayerAct = true;
    ASSERT_TRUE(RunUntil("PlayStart:0"));
    GM()->FailLevel();
    ASSERT_TRUE(RunUntil("LevelFailStart:0"));
    // Failing redirects the Finish state: its next state is now LevelFail.
    EXPECT_EQ(StateNamed("Finish")->m_NextState.get(), StateNamed("LevelFail"));
    // WaitPlayerActStart:0 is already in the journal from the first attempt; without the clear
    // RunUntil would return at once.
    events.clear();
    GM()->RestartLevel();
    ASSERT_TRUE(RunUntil("WaitPlayerActStart:0", 600));
    EXPECT_EQ(events, (Strings{"LevelFailEnd:0", "LevelClearStart:0", "LevelClearEnd:0", "LevelSetupStart:0", "LevelSetupEnd:0",
                               "WaitPlayerActStart:0"}));
    EXPECT_EQ(SceneNames(), (Strings{"LoaderScene", "UIScene", "Level01"}));
    EXPECT_EQ(D().m_CurrentLevelIndex, 0);
}

TEST_F(GameFixture, CompletingTheLastListedLevelCountsALoopAndTheListRepeats) {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Boot. Index 9 is the tenth and last listed level.
    std::ofstream(dataDir / "data.json") << R"({"m_CurrentLevelIndex": 9})";
    Boot();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:9"));
    EXPECT_EQ(SceneNames().back(), "Level10");
    Tap();
    // Set without waiting for WaitPlayerActStart: an early press still counts when the wait
    // begins.
    GM()->m_IsPlayerAct = true;
    ASSERT_TRUE(RunUntil("PlayStart:9"));
    GM()->CompleteLevel();
    ASSERT_TRUE(RunUntil("LevelCompleteStart:9"));
    Frames(1);
    EXPECT_EQ(D().m_LevelLoopCount, 1);
    GM()->NextLevel();
    // Index 10 is the first after the list: (10 - 10) % 8 = 0, the first repeating level, Level03.
    ASSERT_TRUE(RunUntil("LevelSetupEnd:10"));
    EXPECT_EQ(SceneNames().back(), "Level03") << "from the loop level on, the list repeats";
}

TEST_F(GameFixture, DebugStartReplaysTheOpenLevelScene) {
    std::string err;
    ASSERT_TRUE(eng::SceneManager::LoadScene("LoaderScene", eng::LoadSceneMode::Single, &err)) << err;
    ASSERT_TRUE(eng::SceneManager::LoadScene("UIScene", eng::LoadSceneMode::Additive, &err)) << err;
    ASSERT_TRUE(eng::SceneManager::LoadScene("Level02", eng::LoadSceneMode::Additive, &err)) << err;
    // Boot would load the loader scene alone, so the scenes are opened by hand and only the
    // listening half is used. m_IsDebug is then set before the first frame, ahead of the loop's
    // choice of scene.
    Listen();
    RV().m_Parameters.m_IsDebug = true;
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    EXPECT_EQ(GM()->m_DebugSceneName, "Level02");
    EXPECT_EQ(SceneNames(), (Strings{"LoaderScene", "UIScene", "Level02"})) << "level index 0, but the debug scene";

    // Debug mode without a debug scene (only the loader was open) plays the level list.
    TearDown();
    SetUp();
    // The restart keeps the old journal, whose WaitTapToPlayStart:0 would end the next wait before
    // the new game has run.
    events.clear();
    Boot();
    RV().m_Parameters.m_IsDebug = true;
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    EXPECT_EQ(GM()->m_DebugSceneName, "");
    EXPECT_EQ(SceneNames(), (Strings{"LoaderScene", "UIScene", "Level01"}));
}

TEST_F(GameFixture, StartDelayWaitsGameTime) {
    Boot();
    StateNamed("LevelSetup")->m_StartDelay = 0.5f;
    double clearEnd = -1, setupStart = -1;
    EventManager::StartListening("LevelClearEnd", EventListener(&clearEnd, "t", [&](const EventParams*) { clearEnd = eng::Time::time(); }));
    EventManager::StartListening("LevelSetupStart",
                                 EventListener(&setupStart, "t", [&](const EventParams*) { setupStart = eng::Time::time(); }));
    ASSERT_TRUE(RunUntil("LevelSetupStart:0"));
    // Frames come every 1/60 s, so the delay can end up to one frame late; the 1e-6 takes up
    // rounding.
    EXPECT_NEAR(setupStart - clearEnd, 0.5, 1.0 / 60 + 1e-6);
    StateNamed("LevelSetup")->m_StartDelay = 0;
}

TEST_F(GameFixture, PeriodicAndQuitSaves) {
    Boot();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    GM()->m_SavePeriod(1.0f);
    // Later counts are compared with this one because saves may already have been logged by now.
    const int before = CountLogged(infos, "Player Data Saved");
    // One second is 60 frames at 1/60 s; the 61st leaves room for rounding.
    Frames(61);
    EXPECT_EQ(CountLogged(infos, "Player Data Saved"), before + 1);
    eng::Time::timeScale(0);
    Frames(120);
    EXPECT_EQ(CountLogged(infos, "Player Data Saved"), before + 1) << "a time scale of 0 stops the saves";
    eng::Time::timeScale(1);
    D().m_HighScore = 3;
    rt->Quit();
    EXPECT_EQ(CountLogged(infos, "Player Data Saved"), before + 2);
    EXPECT_NE(std::filesystem::file_size(dataDir / "data.json"), 0u);
    RV().m_Parameters.m_SavePeriod = 60;
}

TEST_F(GameFixture, StateWithoutActionPassesAfterAFrame) {
    Boot();
    auto* s = eng::Resources::CreateInstance<Vantorix::Core::LevelLoop::State>("Lonely");
    bool done = false;
    struct Host : eng::Component {};
    auto* host = eng::GameObject::Create("Host")->AddComponent<Host>();
    // The lambda takes its data as parameters, not captures: the closure dies at the end of this
    // statement while the coroutine is still suspended, and parameters live on in the coroutine
    // frame.
    host->StartRoutine([](Vantorix::Core::LevelLoop::State* st, bool* d) -> eng::Routine {
        co_await st->DoAction();
        *d = true;
    }(s, &done));
    // StartRoutine runs up to the first suspension at once: the error is logged already, but done
    // is set only after the next frame.
    EXPECT_FALSE(done);
    EXPECT_TRUE(Logged(errors, "[Lonely] Action Can Not Be Null"));
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(GameFixture, TapEveryLevelAndAPlayerActStateThatIsOff) {
    Boot();
    // The casts give null if a state carries another action, and the assert then stops before the
    // flags are written.
    auto* tap = dynamic_cast<Vantorix::LevelLoop::ActionWaitTapToPlay*>(StateNamed("WaitTapToPlay")->m_Action.get());
    auto* act = dynamic_cast<Vantorix::LevelLoop::ActionWaitPlayerAct*>(StateNamed("WaitPlayerAct")->m_Action.get());
    ASSERT_TRUE(tap && act);
    tap->m_IsActiveEveryLoop = true;
    act->m_IsActive = false;
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    Tap();
    ASSERT_TRUE(RunUntil("PlayStart:0"));
    // The inactive wait passes at once and leaves the flow value alone, but still announces itself.
    EXPECT_EQ(Strings(events.end() - 4, events.end()),
              (Strings{"WaitTapToPlayEnd:0", "WaitPlayerActStart:0", "WaitPlayerActEnd:0", "PlayStart:0"}));
    GM()->CompleteLevel();
    ASSERT_TRUE(RunUntil("LevelCompleteStart:0"));
    GM()->NextLevel();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:1")) << "the tap is asked for again";
    EXPECT_FALSE(tap->m_IsTapToPlayPassed) << "cleared on entry";
    // LevelSetup's next state is chosen at run time; with m_IsActiveEveryLoop on, it points at the
    // tap again instead of skipping to WaitPlayerAct.
    EXPECT_EQ(StateNamed("LevelSetup")->m_NextState.get(), StateNamed("WaitTapToPlay"));
    Frames(30);
    EXPECT_EQ(events.back(), "WaitTapToPlayStart:1");
    tap->m_IsActiveEveryLoop = false;
    act->m_IsActive = true;
}

TEST_F(GameFixture, QuitBeforeTheBootReadTheSaveLeavesItAsItWas) {
    const std::string kept = R"({"m_CurrentLevelIndex":5,"m_Currencies":{"m_Coin":{"m_Value":999,"m_MaxValue":0}}})";
    std::ofstream(dataDir / "data.json") << kept;
    std::string err;
    ASSERT_TRUE(eng::SceneManager::LoadScene("LoaderScene", eng::LoadSceneMode::Single, &err)) << err;
    // No frame has been stepped, so the save has not been read yet and Quit must write nothing.
    rt->Quit();
    std::ifstream in(dataDir / "data.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, kept) << "the placeholder record must not overwrite the player's progress";
    EXPECT_EQ(CountLogged(infos, "Player Data Saved"), 0);
}

TEST_F(GameFixture, SavedLevelIndexOutsideTheListStillBoots) {
    struct Case {
        int saved;
        std::string firstEvent, scene;
        int warnings;
    };
    // 10 listed levels repeating from the third: index 500 lies in the built list of 810, the
    // largest index far past it; both walk the repeating eight.
    for (const Case& c : {Case{500, "LevelSetupEnd:500", "Level05", 0}, Case{-4, "LevelSetupEnd:0", "Level01", 1},
                          Case{2147483647, "LevelSetupEnd:2147483646", "Level07", 1}}) {
        SCOPED_TRACE(c.saved);
        // Each case needs its own boot. SetUp empties the data folder, so the save has to be
        // written after it.
        TearDown();
        SetUp();
        events.clear();
        warnings.clear();
        std::ofstream(dataDir / "data.json") << R"({"m_CurrentLevelIndex": )" << c.saved << "}";
        Boot();
        ASSERT_TRUE(RunUntil(c.firstEvent));
        // For 500, (500 - 10) % 8 = 2 gives the third repeating level, Level05. The largest int is
        // first lowered to 2147483646, and (2147483646 - 10) % 8 = 4 gives Level07. A negative
        // index becomes 0.
        EXPECT_EQ(SceneNames().back(), c.scene);
        EXPECT_EQ(static_cast<int>(warnings.size()), c.warnings);
        // errors is not cleared between cases, so this covers the earlier ones as well.
        EXPECT_TRUE(errors.empty());
    }
}

TEST_F(GameFixture, CountersAtTheirLargestStayThere) {
    // Index 2147483645, then the last index, which is played again.
    std::ofstream(dataDir / "data.json") << R"({"m_CurrentLevelIndex": 2147483645, "m_LevelLoopCount": 2147483647})";
    Boot();
    for (int index : {2147483645, 2147483646, 2147483646}) {
        SCOPED_TRACE(index);
        const std::string at = ":" + std::to_string(index);
        ASSERT_TRUE(RunUntil("LevelSetupEnd" + at));
        // The first pass asks for a tap. On the later ones the tap is skipped, so RunUntil gives
        // up after five frames and no tap is made.
        if (RunUntil("WaitTapToPlayStart" + at, 5)) Tap();
        ASSERT_TRUE(RunUntil("WaitPlayerActStart" + at));
        GM()->m_IsPlayerAct = true;
        ASSERT_TRUE(RunUntil("PlayStart" + at));
        GM()->CompleteLevel();
        ASSERT_TRUE(RunUntil("LevelCompleteStart" + at));
        Frames(1);
        EXPECT_EQ(D().m_LevelLoopCount, 2147483647);
        // Cleared before NextLevel because the third pass repeats index 2147483646; the second
        // pass's events would answer its waits.
        events.clear();
        GM()->NextLevel();
    }
    ASSERT_TRUE(RunUntil("LevelSetupEnd:2147483646"));
    EXPECT_EQ(D().m_CurrentLevelIndex, 2147483646) << "the last index is played again";
    EXPECT_TRUE(errors.empty());
}
