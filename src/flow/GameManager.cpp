/*
 * Boots the game, runs the loop over the level states, and looks after level order, level rewards
 * and the moments of saving. The first frame starts a routine that reads the save, waits for the
 * remote settings, builds the level list, loads the UI scene and lets Setup start the loop. Loop,
 * gameplay and screens meet in m_State. BeginPlay clears the per-level win and credit flags, and
 * CompleteLevel and CreditLevelCoins set them, so repeated win reports pay once per play. Saving
 * waits until _isDataLoaded is set.
 */
#include "flow/GameManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/Logger.h"
#include "data/SaveService.h"
#include "data/ShopEquipment.h"
#include "data/ShopPurchases.h"
#include "data/Wallet.h"
#include "flow/PerformanceManager.h"
#include "platform/base/Application.h"
#include "platform/base/FaultPoints.h"
#include "platform/scene/SceneManager.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"
#include "upgrades/IncrementalManager.h"

namespace Vantorix::Managers {

ENG_REGISTER_TYPE(GameManager, "GameManager", "Vantorix.Managers.GameManager");

using Vantorix::Data::SaveService;
using Vantorix::Data::Local::GameData;
using Vantorix::Data::Local::PlayerData;
using Vantorix::Data::Remote::RemoteVariables;
using Vantorix::LevelLoop::LevelLoopStateDB;

namespace {
constexpr int kLoopRepeats = 100;

// Points into the RemoteVariables instance itself, so a write through it changes the settings. It
// is null without an instance, and each getter then falls back on its own default.
Vantorix::Data::Remote::Parameters* Params() {
    RemoteVariables* rv = RemoteVariables::Instance();
    return rv ? &rv->m_Parameters : nullptr;
}

// Waits until the operation is done; a failed one is logged.
eng::Routine DoAwait(std::shared_ptr<eng::AsyncOperation> op) {
    co_await op;
    if (op && op->failed()) Vantorix::Core::Logger::LogError("GameManager", op->error());
}
} // namespace

bool GameManager::m_IsDebug() const {
    auto* p = Params();
    return p && p->m_IsDebug;
}

int GameManager::m_TargetFrameRate() const {
    auto* p = Params();
    return p ? p->m_TargetFrame : 60;
}

bool GameManager::m_IsRemoteReady() const {
    RemoteVariables* rv = RemoteVariables::Instance();
    return rv && rv->m_IsReady;
}

// Returned by value: a caller's list stays as it is when the remote one changes later.
std::vector<std::string> GameManager::m_OriginLevels() const {
    RemoteVariables* rv = RemoteVariables::Instance();
    return rv ? rv->m_LevelOrderData.m_LevelList : std::vector<std::string>{};
}

void GameManager::m_OriginLevels(std::vector<std::string> levels) {
    if (RemoteVariables* rv = RemoteVariables::Instance()) rv->m_LevelOrderData.m_LevelList = std::move(levels);
}

int GameManager::m_CurrentLevelIndex() {
    PlayerData* pd = PlayerData::Instance();
    return pd ? pd->m_Data->m_CurrentLevelIndex : 0;
}

void GameManager::m_CurrentLevelIndex(int value) {
    if (PlayerData* pd = PlayerData::Instance()) pd->m_Data->m_CurrentLevelIndex = value;
}

float GameManager::m_SavePeriod() const {
    auto* p = Params();
    return p ? p->m_SavePeriod : 60.0f;
}

void GameManager::m_SavePeriod(float value) {
    if (auto* p = Params()) p->m_SavePeriod = value;
}

// m_StartLoopLevel is a 1-based level number. With levels A B C D and a start of 3, the list
// becomes A B C D followed by C D a hundred times, 204 entries.
void GameManager::RegisterLevels() {
    const std::vector<std::string> origin = m_OriginLevels();
    m_Levels = origin;
    int start = Params() ? Params()->m_StartLoopLevel : 3;
    // A start of 0 would put the begin iterator below one element before the list.
    if (start < 1) {
        Vantorix::Core::Logger::LogWarning(gameObject() ? gameObject()->name() : "GameManager",
                                           "m_StartLoopLevel " + std::to_string(start) + " is below 1; using 1");
        start = 1;
    }
    // A start past the end leaves nothing to repeat, so the list stays as ordered; an empty list
    // ends here too, since start is at least 1.
    if (start > static_cast<int>(origin.size())) return;
    for (int r = 0; r < kLoopRepeats; ++r) m_Levels.insert(m_Levels.end(), origin.begin() + (start - 1), origin.end());
}

std::string GameManager::GetLevel(int _index) const {
    if (_index < 0) {
        Vantorix::Core::Logger::LogWarning("GameManager", "Level index " + std::to_string(_index) + " is negative; playing index 0");
        _index = 0;
    }
    if (_index < static_cast<int>(m_Levels.size())) return m_Levels[static_cast<size_t>(_index)];
    const std::vector<std::string> origin = m_OriginLevels();
    if (origin.empty()) {
        Vantorix::Core::Logger::LogError("GameManager",
                                         "The level list (RemoteVariables m_LevelOrderData/m_LevelList) is empty; no level for index " +
                                             std::to_string(_index));
        return {};
    }
    // Past the built list: keep walking the repeating tail of the level order.
    const int n = static_cast<int>(origin.size());
    // The empty check above guarantees n >= 1, which clamp needs for a valid range. A start of 9
    // with four levels becomes 4, so the last level alone repeats.
    const int start = std::clamp(Params() ? Params()->m_StartLoopLevel : 3, 1, n);
    // Reached when m_Levels is shorter than the level order, for instance before RegisterLevels
    // has run.
    if (_index < n) return origin[static_cast<size_t>(_index)];
    const int tail = n - start + 1;
    // With four levels and a start of 3 the tail is 2 long: index 204 gives 2 + 200 % 2 = 2, the
    // third level, which carries on from the built list, whose index 203 is the fourth.
    return origin[static_cast<size_t>(start - 1 + (_index - n) % tail)];
}

// The finish, the last trigger and every hand weapon may all report one win: the level's coins
// go to the wallet and the completed-level count rises on the first report only, and a later one
// changes nothing once the loop has moved on.
void GameManager::CompleteLevel() {
    if (_levelWon) {
        // FinishLevel may have set Finishing after the win was counted; a repeated report turns
        // that into Completed. A state such as NextLevel is left alone, so a late report cannot
        // pull the loop back.
        if (m_State == State::Playing || m_State == State::Finishing) m_State = State::Completed;
        return;
    }
    m_State = State::Completed;
    _levelWon = true;
    CreditLevelCoins();
    PlayerData::CountCompletedLevel();
    if (PlayerData* pd = PlayerData::Instance(); pd && pd->m_Data) {
        GameData& data = *pd->m_Data;
        auto* rv = RemoteVariables::Instance();
        const int n = rv ? static_cast<int>(rv->m_LevelOrderData.m_LevelList.size()) : 0;
        // True on the last level of each pass through the list: with five levels, at indices 4, 9
        // and 14. The index is still that of the won level, because AdvanceLevel runs later. The
        // limit check keeps the count from overflowing.
        if (n > 0 && data.m_CurrentLevelIndex % n == n - 1 && data.m_LevelLoopCount < std::numeric_limits<int>::max())
            ++data.m_LevelLoopCount;
        // The win is on disk at once, its coins with it, as pending until the reward screen
        // moves on: a restart from here pays it and goes on to the next level.
        data.m_PendingWin = {};
        // The record was reset just above, so nothing of an earlier pending win carries over into
        // this one.
        data.m_PendingWin.m_Active = true;
        data.m_PendingWin.m_LevelIndex = data.m_CurrentLevelIndex;
        data.m_PendingWin.m_Coins = _creditedCoins;
        eng::FaultPoints::Reach("win/credited");
        if (_isDataLoaded) SaveService::Save(SaveService::Point::LevelWon);
        eng::FaultPoints::Reach("win/saved");
    }
}

// Needs a pending win: once AdvanceLevel has cleared it, a late call neither marks nor saves
// anything.
void GameManager::RewardPaid() {
    PlayerData* pd = PlayerData::Instance();
    if (!pd || !pd->m_Data || !pd->m_Data->m_PendingWin.m_Active) return;
    pd->m_Data->m_PendingWin.m_RewardPaid = true;
    eng::FaultPoints::Reach("claim/paid");
    if (_isDataLoaded) SaveService::Save(SaveService::Point::RewardPaid);
    eng::FaultPoints::Reach("claim/saved");
}

void GameManager::AdvanceLevel() {
    // At kLastLevelIndex the index stays put, so index + 1 remains a valid int wherever a level
    // number is formed.
    if (const int i = m_CurrentLevelIndex(); i < kLastLevelIndex) m_CurrentLevelIndex(i + 1);
    PlayerData* pd = PlayerData::Instance();
    if (!pd || !pd->m_Data) return;
    // Read before the record is cleared. An advance without a pending win does not save here; the
    // new index waits for the next save point.
    const bool wasPending = pd->m_Data->m_PendingWin.m_Active;
    pd->m_Data->m_PendingWin = {};
    // The advance and the end of the pending win are one write.
    if (_isDataLoaded && wasPending) SaveService::Save(SaveService::Point::NextLevel);
    eng::FaultPoints::Reach("next/saved");
}

// The reward screen only counts the coins up on display: whatever it, the win reports and the
// next-level step do, and in whichever order, a level pays once.
void GameManager::CreditLevelCoins() {
    // The flag holds until BeginPlay, so the call ActionNextLevel makes after a reported win adds
    // nothing and _creditedCoins keeps the amount paid.
    if (_levelCoinsCredited) return;
    _levelCoinsCredited = true;
    _creditedCoins = Vantorix::Data::Wallet::CreditLevel();
}

// ActionPlay calls this each time play starts, so playing the same level index again can be won
// and paid again.
void GameManager::BeginPlay() {
    _levelCoinsCredited = false;
    _levelWon = false;
    _creditedCoins = 0;
    m_State = State::Playing;
}

// OnFrame may feed the chart while the boot routine is still waiting, so the chart's setup does
// not wait for the boot.
void GameManager::Initialization() {
    StartRoutine(DoInitialize());
    if (auto* lv = Vantorix::Data::LocalVariables::Instance()) lv->InitEconomyChart();
}

void GameManager::OnFrame() {
    const float dt = eng::Time::deltaTime();
    m_SaveTime += dt;
    m_CurrentTime += dt;
    m_EconomyChartUpdateTime += dt;
    if (m_SaveTime >= m_SavePeriod()) {
        // The timer restarts even when the save is not loaded yet and nothing is written. The
        // overshoot is dropped: 60.1 against a period of 60 goes back to 0, not 0.1.
        m_SaveTime = 0;
        if (_isDataLoaded) SaveService::Save(SaveService::Point::Period);
    }
    auto* lv = Vantorix::Data::LocalVariables::Instance();
    if (lv && m_EconomyChartUpdateTime >= lv->m_EconomyChartUpdateFrequency) {
        // The chart receives the total running time, which is not reset; the update timer only
        // decides when it is fed.
        lv->UpdateEconomyChart(m_CurrentTime);
        m_EconomyChartUpdateTime = 0;
    }
}

void GameManager::OnQuit() {
    if (_isDataLoaded) SaveService::Save(SaveService::Point::Quit);
    else Vantorix::Core::Logger::Log("GameManager", "Quit before the save file was read; it is left as it was");
}

eng::Routine GameManager::DoInitialize() {
    m_State = State::Initializing;
    while (!PlayerData::Instance()) co_await eng::WaitForNextFrame();
    PlayerData::LoadData();
    // Set only after LoadData, since from here on the periodic, win and quit saves may write the
    // record.
    _isDataLoaded = true;
    if (LevelLoopStateDB* db = LevelLoopStateDB::Instance()) {
        // The loop's actions rewrite next-state links as they run, so both states are reset before
        // Setup can start the loop.
        if (auto* s = db->GetItem("WaitTapToPlay")) s->Reset();
        if (auto* s = db->GetItem("Finish")) s->Reset();
    }
    co_await DoLoadRemote();
    // Must follow DoLoadRemote: both the level order and the loop start come from the remote
    // settings.
    RegisterLevels();
    co_await eng::WaitForNextFrame();
    co_await DoLoadUI();
    Setup();
}

eng::Routine GameManager::DoLoadRemote() {
    if (RemoteVariables* rv = RemoteVariables::Instance()) rv->Initialize();
    else Vantorix::Core::Logger::LogError("GameManager", "No RemoteVariables asset under Programming/Assets");
    while (!m_IsRemoteReady()) co_await eng::WaitForNextFrame();
    // The frame rate below is read after the wait as well, so it comes from settings that are
    // ready.
    if (PerformanceManager* pm = PerformanceManager::Instance()) pm->Setup();
    // The window caps its frame rate to this where vsync does not hold.
    eng::Application::SetTargetFrameRate(m_TargetFrameRate());
}

eng::Routine GameManager::DoLoadUI() {
    using eng::SceneManager;
    // A third scene open at boot becomes the debug level, which ActionLevelSetup loads instead of
    // the ordered one in debug mode. With fewer scenes the name is empty and the level order
    // applies.
    m_DebugSceneName = SceneManager::sceneCount() >= 3 ? SceneManager::GetSceneAt(2)->name() : std::string();
    if (SceneManager::sceneCount() >= 2) {
        // Names are gathered before anything is unloaded, because each unload shifts the indices
        // of the scenes behind it. The scene at index 0 is kept.
        std::vector<std::string> names;
        for (int i = 0; i < SceneManager::sceneCount(); ++i) names.push_back(SceneManager::GetSceneAt(i)->name());
        for (size_t i = 1; i < names.size(); ++i) co_await DoAwait(SceneManager::UnloadSceneAsync(names[i]));
    }
    co_await eng::WaitForEndOfFrame();
    // A UI scene that is still loaded is used as it is, so there are never two from this routine.
    if (SceneManager::GetSceneByName("UIScene")) {
        co_await eng::WaitForNextFrame();
        co_return;
    }
    co_await DoAwait(SceneManager::LoadSceneAsync("UIScene", eng::LoadSceneMode::Additive));
    co_await eng::WaitForNextFrame();
}

void GameManager::Setup() {
    if (auto* im = Vantorix::IncrementalIdle::IncrementalManager::Instance()) im->Init();
    else Vantorix::Core::Logger::LogError("GameManager", "No IncrementalManager in the loaded scenes");
    // What was bought is worn from the first level on, before the shop is ever opened.
    Vantorix::Data::ShopPurchases::Apply();
    Vantorix::Data::ShopEquipment::CheckSaved();
    // A hand-edited save can hold a negative index; it would count up through levels that all
    // play the first scene, so it starts from the first level instead.
    if (m_CurrentLevelIndex() < 0) {
        Vantorix::Core::Logger::LogWarning(gameObject()->name(), "Saved level index " + std::to_string(m_CurrentLevelIndex()) +
                                                                     " is negative; starting at level index 0");
        m_CurrentLevelIndex(0);
    } else if (m_CurrentLevelIndex() > kLastLevelIndex) {
        // Its level number (index + 1) cannot be counted; no play gets there.
        Vantorix::Core::Logger::LogWarning(gameObject()->name(), "Saved level index " + std::to_string(m_CurrentLevelIndex()) +
                                                                     " is past the last one; starting at level index " +
                                                                     std::to_string(kLastLevelIndex));
        m_CurrentLevelIndex(kLastLevelIndex);
    }
    m_CurrentLevelIndex(m_CurrentLevelIndex());
    LevelLoopStateDB* db = LevelLoopStateDB::Instance();
    if (!db || db->m_Items.empty() || !db->m_Items.front().get()) {
        Vantorix::Core::Logger::LogError("GameManager", "No level-loop states (LevelLoopStateDB) under Programming/Assets");
        return;
    }
    // Setup corrects the saved index before this point, because the loop's first events and level
    // lookup read it.
    m_CurrentLevelState = db->m_Items.front();
    StartRoutine(DoLevelLoop());
}

// Stops between states, not within one: m_IsGameReady and a missing state are checked at the top
// of each pass, so a running action and its end event complete first.
eng::Routine GameManager::DoLevelLoop() {
    for (;;) {
        if (!m_IsGameReady) co_return;
        // The pass keeps its own reference, so name, delays and next state come from one state
        // even if m_CurrentLevelState changes during a wait.
        eng::Ref<Vantorix::Core::LevelLoop::State> state = m_CurrentLevelState;
        if (!state) co_return;
        if (state->m_StartDelay > 0) co_await eng::WaitForSeconds(state->m_StartDelay);
        // State "LevelSetup" gives the event "LevelSetupStart" and later "LevelSetupEnd", the one
        // LevelManager listens for; renaming a state asset therefore breaks its listeners.
        EventManager::TriggerEvent(state->name() + "Start", EventParams{{"levelindex", m_CurrentLevelIndex()}});
        co_await state->DoAction();
        if (state->m_EndDelay > 0) co_await eng::WaitForSeconds(state->m_EndDelay);
        // The index is read afresh: a state that runs ActionNextLevel can announce 4 at its start
        // and 5 at its end.
        EventManager::TriggerEvent(state->name() + "End", EventParams{{"levelindex", m_CurrentLevelIndex()}});
        // Read only after the action and the end delay, since an action may choose the next state
        // while it runs, as ActionLevelFinish does.
        m_CurrentLevelState = state->m_NextState;
        if (!m_CurrentLevelState)
            Vantorix::Core::Logger::LogWarning("GameManager", "State \"" + state->name() + "\" has no next state; the level loop stops");
    }
}

} // namespace Vantorix::Managers
