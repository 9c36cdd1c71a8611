/*
 * Implements the steps of a level round as coroutines: unload the old level, load the next, wait
 * for a tap or press, play, settle the result and advance the index. Several set GameManager's
 * m_State and then poll it once a frame until gameplay or a screen changes it. The order is partly
 * decided here, because some actions rewrite a state's m_NextState, which GameManager's loop reads
 * once the action has ended. The loops that wait on m_State look GameManager up again each frame
 * and end if it is gone.
 */
#include "flow/LevelLoopActions.h"

#include <limits>

#include "core/Logger.h"
#include "data/PlayerData.h"
#include "data/RemoteVariables.h"
#include "data/Wallet.h"
#include "flow/GameManager.h"
#include "flow/LevelLoopStateDB.h"
#include "platform/base/Analytics.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::LevelLoop {

ENG_REGISTER_TYPE(ActionLevelClear, "ActionLevelClear", "Vantorix.LevelLoop.ActionLevelClear");
ENG_REGISTER_TYPE(ActionLevelSetup, "ActionLevelSetup", "Vantorix.LevelLoop.ActionLevelSetup");
ENG_REGISTER_TYPE(ActionWaitTapToPlay, "ActionWaitTapToPlay", "Vantorix.LevelLoop.ActionWaitTapToPlay");
ENG_REGISTER_TYPE(ActionWaitPlayerAct, "ActionWaitPlayerAct", "Vantorix.LevelLoop.ActionWaitPlayerAct");
ENG_REGISTER_TYPE(ActionPlay, "ActionPlay", "Vantorix.LevelLoop.ActionPlay");
ENG_REGISTER_TYPE(ActionLevelFinish, "ActionLevelFinish", "Vantorix.LevelLoop.ActionLevelFinish");
ENG_REGISTER_TYPE(ActionLevelComplete, "ActionLevelComplete", "Vantorix.LevelLoop.ActionLevelComplete");
ENG_REGISTER_TYPE(ActionLevelFail, "ActionLevelFail", "Vantorix.LevelLoop.ActionLevelFail");
ENG_REGISTER_TYPE(ActionNextLevel, "ActionNextLevel", "Vantorix.LevelLoop.ActionNextLevel");

using Vantorix::Data::Local::PlayerData;
using Vantorix::Managers::GameManager;
using GMState = GameManager::State;
using eng::SceneManager;
using eng::WaitForNextFrame;

namespace {
GameManager* GM() {
    GameManager* gm = GameManager::Instance();
    if (!gm) Vantorix::Core::Logger::LogError("LevelLoop", "No GameManager in the loaded scenes");
    return gm;
}
Vantorix::Core::LevelLoop::State* StateNamed(const char* name) {
    LevelLoopStateDB* db = LevelLoopStateDB::Instance();
    return db ? db->GetItem(name) : nullptr;
}
} // namespace

eng::Routine ActionLevelClear::Action() {
    GameManager* gm = GM();
    if (!gm) co_return;
    gm->m_State = GMState::ClearingLevel;
    gm->m_LevelLoadProgression = 0;
    // The level scene is expected at index 2. With fewer than three scenes there is no level to
    // unload, as in the first round after the boot has left only the loader and the UI.
    if (SceneManager::sceneCount() >= 3) {
        const std::string name =
            gm->m_IsDebug() && !gm->m_DebugSceneName.empty() ? gm->m_DebugSceneName : SceneManager::GetSceneAt(2)->name();
        co_await DoUnloadScene(name);
    }
    co_await WaitForNextFrame();
}

eng::Routine ActionLevelClear::DoUnloadScene(std::string _sceneName) {
    // The debug name may belong to a scene that is not loaded; there is then nothing to unload.
    if (!SceneManager::GetSceneByName(_sceneName)) co_return;
    auto op = SceneManager::UnloadSceneAsync(_sceneName);
    co_await op;
    if (op->failed()) Vantorix::Core::Logger::LogError("LevelLoop", op->error());
}

eng::Routine ActionLevelSetup::Action() {
    GameManager* gm = GM();
    if (!gm) co_return;
    gm->m_State = GMState::LevelSetingUp;
    std::string name = gm->GetLevel(GameManager::m_CurrentLevelIndex());
    // The debug scene replaces the ordered level, and ActionLevelClear picks the same name to
    // unload it.
    if (gm->m_IsDebug() && !gm->m_DebugSceneName.empty()) name = gm->m_DebugSceneName;
    // No name: the level list has none, which GetLevel has said already.
    if (name.empty()) co_return;
    co_await DoLoadScene(name);
    // After a failed load no scene is found and the active scene stays as it was. The switch has
    // to happen within the action, because LevelManager searches the active scene on
    // "LevelSetupEnd".
    if (eng::Scene* scene = SceneManager::GetSceneByName(name)) SceneManager::SetActiveScene(scene);
}

eng::Routine ActionLevelSetup::DoLoadScene(std::string _sceneName) {
    auto op = SceneManager::LoadSceneAsync(_sceneName, eng::LoadSceneMode::Additive);
    // The callback looks GameManager up at each report instead of holding a pointer across the
    // load.
    co_await eng::WaitUntilDone(op, [](float progress) {
        if (GameManager* gm = GameManager::Instance()) gm->m_LevelLoadProgression = progress;
    });
    if (op->failed()) Vantorix::Core::Logger::LogError("LevelLoop", "Level scene \"" + _sceneName + "\" did not load: " + op->error());
}

eng::Routine ActionWaitTapToPlay::Action() {
    GameManager* gm = GM();
    if (!gm) co_return;
    gm->m_State = GMState::WaitingTapToPlay;
    if (m_IsActiveEveryLoop) {
        // Clears the tap of the previous round, which would otherwise end the wait below at once.
        Reset();
    } else if (auto* setup = StateNamed("LevelSetup")) {
        // Takes effect from the next round: LevelSetup has already handed over to this state, and
        // will then go straight to WaitPlayerAct.
        setup->m_NextState = StateNamed("WaitPlayerAct");
    }
    while (!m_IsTapToPlayPassed) co_await WaitForNextFrame();
}

// Undoes the bypass that Action sets up, so LevelSetup leads to the tap wait again.
void ActionWaitTapToPlay::Reset() {
    m_IsTapToPlayPassed = false;
    if (auto* setup = StateNamed("LevelSetup")) setup->m_NextState = StateNamed("WaitTapToPlay");
}

eng::Routine ActionWaitPlayerAct::Action() {
    // An inactive wait passes straight through and leaves m_State untouched.
    if (!m_IsActive) co_return;
    GameManager* gm = GM();
    if (!gm) co_return;
    gm->m_State = GMState::WaitingPlayerAct;
    for (;;) {
        if (eng::Ref<GameManager> g = GameManager::Instance(); g && g->m_IsPlayerAct) {
            // The press is used up here, so that it does not also end the wait of a later round.
            g->m_IsPlayerAct = false;
            co_return;
        }
        co_await WaitForNextFrame();
    }
}

eng::Routine ActionPlay::Action() {
    // The wallet starts the level before BeginPlay sets Playing and reopens the credit, so
    // CreditLevel works on this level's coins.
    Vantorix::Data::Wallet::BeginLevel();
    // Reported as a 1-based number: index 0 is level 1.
    eng::Analytics::LevelStarted(GameManager::m_CurrentLevelIndex() + 1);
    GameManager* gm = GM();
    if (!gm) co_return;
    gm->BeginPlay();
    while (GameManager::Instance() && GameManager::Instance()->m_State == GMState::Playing) co_await WaitForNextFrame();
}

eng::Routine ActionLevelFinish::Action() {
    while (GameManager::Instance() && GameManager::Instance()->m_State == GMState::Finishing) co_await WaitForNextFrame();
    GameManager* gm = GM();
    if (!gm) co_return;
    // Links the running state to its successor just before the loop reads it. Only Completed leads
    // to the win; whatever else ended Finishing, such as Failed, leads to m_FailState.
    if (auto* current = gm->m_CurrentLevelState.get())
        current->m_NextState = gm->m_State == GMState::Completed ? m_CompleteState : m_FailState;
    co_await WaitForNextFrame();
    // Recorded while the index is still that of the level just played, before ActionNextLevel
    // raises it.
    if (GameManager* g = GameManager::Instance()) g->m_LastLevelIndex = GameManager::m_CurrentLevelIndex();
}

void ActionLevelFinish::Reset() {
    if (auto* finish = StateNamed("Finish")) finish->m_NextState = nullptr;
}

eng::Routine ActionLevelComplete::Action() {
    GameManager* gm = GM();
    if (!gm) co_return;
    // A win that reached here without being reported (a tester's skip) still counts once; the
    // loop count rises with the win itself.
    gm->CompleteLevel();
    while (GameManager::Instance() && GameManager::Instance()->m_State == GMState::Completed) co_await WaitForNextFrame();
}

eng::Routine ActionLevelFail::Action() {
    GameManager* gm = GM();
    if (!gm) co_return;
    // Set again on entry, because the wait below would end at once if the loop arrived here in
    // another state.
    gm->m_State = GMState::Failed;
    while (GameManager::Instance() && GameManager::Instance()->m_State == GMState::Failed) co_await WaitForNextFrame();
}

eng::Routine ActionNextLevel::Action() {
    // The last index is played again rather than counted past.
    if (GameManager* gm = GM()) gm->AdvanceLevel();
    // A frame passes here, so GameManager is looked up again afterwards.
    co_await WaitForNextFrame();
    // Coins of a level that was never reported won (a debug skip) are paid here, once.
    if (GameManager* gm = GM()) gm->CreditLevelCoins();
}

} // namespace Vantorix::LevelLoop
