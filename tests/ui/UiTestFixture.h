/*
 * Runs UI code against the real game assets while saves go to a temporary folder and log lines
 * land in two lists a test can search. SetUp clears the process-wide application and input state,
 * points the save path at the new folder and subscribes to the log before it builds the runtime.
 * TearDown drops the runtime first, while those are still in place, and then undoes them. Tests
 * build a screen with MakeScreen, move time on with Frames or Seconds, and count how often its
 * show and hide players ran.
 */
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "data/PlayerData.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/feedback/Feedback.h"
#include "platform/feedback/FeedbackSteps.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIInput.h"
#include "ui/Screen.h"

// The game's data assets in a fresh runtime with a scratch save folder, an event bus in an
// empty scene, a captured log and helpers to build screens in code.
struct UiTest : ::testing::Test {
    std::filesystem::path dataDir;
    std::unique_ptr<eng::Runtime> rt;
    std::vector<std::string> infos, errors;
    int logId = 0;

    void SetUp() override {
        // The process id keeps test processes that run side by side apart; leftovers under the
        // same name are cleared before use.
        dataDir = std::filesystem::temp_directory_path() /
                  ("game-ui-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        eng::Application::ResetForTests();
        eng::Application::SetPersistentDataPath(dataDir.string());
        eng::UIInput::Reset();
        eng::Log::SetQuiet(true);
        // The handler holds this fixture's address, so TearDown has to unsubscribe it. Every kind
        // other than Info goes to errors.
        logId = eng::Log::Subscribe([this](const std::string& text, const std::string&, eng::LogKind k) {
            (k == eng::LogKind::Info ? infos : errors).push_back(text);
        });
        eng::RuntimeOptions o;
        o.assetsDir = GAME_ASSETS_DIR;
        rt = std::make_unique<eng::Runtime>(o);
        eng::GameObject::Create("EventManager")->AddComponent<Vantorix::Managers::EventManager>();
    }
    void TearDown() override {
        rt.reset();
        eng::UIInput::Reset();
        eng::Log::Unsubscribe(logId);
        eng::Application::ResetForTests();
        eng::Application::SetPersistentDataPath("");
        std::error_code ec;
        // The error_code form reports a failed delete through ec, so clean-up does not throw out
        // of TearDown.
        std::filesystem::remove_all(dataDir, ec);
    }

    void Frames(int n) { rt->RunFrames(n, 1.0f / 60.0f); }
    // Rounds to the nearest frame before the cast cuts the fraction: 0.33 s is 19.8 frames and
    // runs 20.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    static void Raise(const std::string& e) { Vantorix::Managers::EventManager::TriggerEvent(e, nullptr); }
    static Vantorix::Data::Local::GameData& Data() { return *Vantorix::Data::Local::PlayerData::Instance()->m_Data; }

    bool Logged(const std::vector<std::string>& lines, const std::string& needle) const {
        for (const auto& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }

    static eng::RectTransform* Rect(eng::GameObject* go) { return go->AddComponent<eng::RectTransform>(); }

    // A feedback player with one step that does nothing but count plays.
    static eng::FeedbackPlayer* Player(eng::GameObject* parent, const std::string& name) {
        eng::GameObject* go = eng::GameObject::Create(name, parent->transform());
        auto* step = go->AddComponent<eng::FeedbackPause>();
        step->PauseDuration = 0.0f;
        auto* p = go->AddComponent<eng::FeedbackPlayer>();
        p->InitializationMode = eng::FeedbackPlayer::InitializationModes::Script;
        p->m_Feedbacks = {eng::Ref<eng::Feedback>(step)};
        return p;
    }

    // A screen laid out as the game expects: the content root (canvas and scaler) first, then
    // the show and hide players. Made inactive and switched on at the end, so the creation
    // hook sees the whole tree.
    template <class S>
    S* MakeScreen(const std::string& name, Vantorix::Core::UI::ScreenState state = Vantorix::Core::UI::ScreenState::Hidden) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->SetActive(false);
        S* s = go->AddComponent<S>();
        eng::GameObject* content = eng::GameObject::Create("Content", go->transform());
        Rect(content);
        content->AddComponent<eng::Canvas>();
        content->AddComponent<eng::CanvasScaler>();
        // Set while the object is still inactive, so the state and both players are in place when
        // SetActive(true) wakes the screen.
        s->m_State = state;
        s->m_ShowFeedback = Player(go, "Show");
        s->m_HideFeedback = Player(go, "Hide");
        go->SetActive(true);
        return s;
    }
    template <class S>
    static int Shows(S* s) {
        // The count starts with the player MakeScreen created, so it covers plays caused by
        // switching the screen on as well.
        return s->m_ShowFeedback.get()->playCount();
    }
    template <class S>
    static int Hides(S* s) {
        return s->m_HideFeedback.get()->playCount();
    }
};
