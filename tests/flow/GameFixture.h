/*
 * Runs the game's own content one frame at a time for the flow tests. SetUp builds a fresh runtime
 * on an empty data folder and routes log lines into vectors; Boot loads the loader scene and
 * subscribes to the level-loop events, which land in the events journal. Tests then step with
 * Frames or RunUntil and read the journal, the log vectors and the game's singletons. A test may
 * call TearDown and SetUp itself to restart the game, but the vectors keep their old entries.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "data/PlayerData.h"
#include "data/RemoteVariables.h"
#include "flow/GameManager.h"
#include "flow/LevelLoopActions.h"
#include "flow/LevelLoopStateDB.h"
#include "platform/assets/Resources.h"
#include "platform/base/Analytics.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"

// The game's own content in a fresh runtime, with a scratch data folder, a captured log and a
// journal of every level-loop event ("LevelClearStart:0").
struct GameFixture : ::testing::Test {
    std::filesystem::path dataDir;
    std::unique_ptr<eng::Runtime> rt;
    std::vector<std::string> events, infos, warnings, errors;
    int logId = 0;

    static inline const std::vector<std::string> kStates = {"LevelClear", "LevelSetup",    "WaitTapToPlay", "WaitPlayerAct", "Play",
                                                            "Finish",     "LevelComplete", "LevelFail",     "NextLevel"};

    void SetUp() override {
        dataDir =
            std::filesystem::temp_directory_path() / ("game-flow-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                      "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run may have left, since a data.json in this folder would be
        // loaded as the player's save.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        eng::Application::ResetForTests();
        eng::Application::SetPersistentDataPath(dataDir.string());
        eng::Analytics::ResetForTests();
        eng::Log::SetQuiet(true);
        // Subscribed before the runtime exists, so messages from its construction are caught too.
        // A kind other than Info or Warning goes to errors.
        logId = eng::Log::Subscribe([this](const std::string& text, const std::string&, eng::LogKind k) {
            (k == eng::LogKind::Info ? infos : k == eng::LogKind::Warning ? warnings : errors).push_back(text);
        });
        eng::RuntimeOptions o;
        o.assetsDir = GAME_ASSETS_DIR;
        rt = std::make_unique<eng::Runtime>(o);
        std::string err;
        // A fatal failure here makes GoogleTest skip the test body; when a test calls SetUp by
        // hand, it only leaves SetUp.
        ASSERT_TRUE(eng::Layers::LoadSettings(std::string(GAME_ASSETS_DIR) + "/ProjectSettings.json", &err)) << err;
    }
    void TearDown() override {
        // The runtime goes first, while the log subscription and the vectors it writes to still
        // exist. Left to the destructor it would outlive the vectors, because rt is declared
        // before them.
        rt.reset();
        eng::Log::Unsubscribe(logId);
        eng::Analytics::ResetForTests();
        eng::Application::SetPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // Loads the loader scene and listens to every state's events.
    void Boot() {
        std::string err;
        ASSERT_TRUE(eng::SceneManager::LoadScene("LoaderScene", eng::LoadSceneMode::Single, &err)) << err;
        Listen();
    }
    void Listen() {
        using namespace Vantorix::Managers;
        for (const auto& s : kStates)
            for (const char* suffix : {"Start", "End"}) {
                const std::string name = s + suffix;
                // name is captured by value because the listener outlives this loop. An event
                // without a levelindex is journaled with -1.
                EventManager::StartListening(name, EventListener(this, name, [this, name](const EventParams* p) {
                                                 events.push_back(name + ":" + std::to_string(EventManager::Get<int>(p, "levelindex", -1)));
                                             }));
            }
    }
    void Frames(int n) { rt->RunFrames(n, 1.0f / 60.0f); }
    // Steps frames until an event is seen (at most `limit` frames); true when it was.
    bool RunUntil(const std::string& event, int limit = 600) {
        // The whole journal is searched, so an event recorded earlier returns true without
        // stepping a frame. Clear events first when waiting for a repeat of the same name and
        // index. The default limit of 600 frames is 10 seconds of game time.
        for (int i = 0; i < limit; ++i) {
            for (const auto& e : events)
                if (e == event) return true;
            Frames(1);
        }
        return false;
    }
    std::vector<std::string> SceneNames() const {
        std::vector<std::string> out;
        for (int i = 0; i < eng::SceneManager::sceneCount(); ++i) out.push_back(eng::SceneManager::GetSceneAt(i)->name());
        return out;
    }
    static Vantorix::Managers::GameManager* GM() { return Vantorix::Managers::GameManager::Instance(); }
    static Vantorix::Data::Local::GameData& D() { return *Vantorix::Data::Local::PlayerData::Instance()->m_Data; }
    static Vantorix::Data::Remote::RemoteVariables& RV() { return *Vantorix::Data::Remote::RemoteVariables::Instance(); }
    static Vantorix::Core::LevelLoop::State* StateNamed(const std::string& n) {
        return Vantorix::LevelLoop::LevelLoopStateDB::Instance()->GetItem(n);
    }
    static void Tap() {
        // The wait clears this flag on entry, so call Tap after WaitTapToPlayStart has been seen.
        auto* a = dynamic_cast<Vantorix::LevelLoop::ActionWaitTapToPlay*>(StateNamed("WaitTapToPlay")->m_Action.get());
        ASSERT_NE(a, nullptr);
        a->m_IsTapToPlayPassed = true;
    }
    bool Logged(const std::vector<std::string>& lines, const std::string& needle) const {
        for (const auto& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
    int CountLogged(const std::vector<std::string>& lines, const std::string& needle) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(needle) != std::string::npos;
        return n;
    }
};
