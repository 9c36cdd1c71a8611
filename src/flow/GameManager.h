#pragma once
#include <limits>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "data/LocalVariables.h"
#include "data/PlayerData.h"
#include "data/RemoteVariables.h"
#include "flow/LevelLoopStateDB.h"
#include "flow/State.h"
#include "platform/render/Camera.h"

namespace Vantorix::Managers {

// Boots the game and drives the level loop: a ring of state assets, each announced on the
// event bus as name + "Start" and name + "End". m_State is the hand-off between the loop and
// gameplay and screens.
class GameManager : public Vantorix::Core::Utilities::SingletonComponent<GameManager> {
public:
    enum class State {
        Initializing = 0,
        Awaiting = 1,
        ClearingLevel = 2,
        LevelSetingUp = 3,
        WaitingTapToPlay = 4,
        WaitingPlayerAct = 5,
        Playing = 6,
        Finishing = 7,
        Completed = 8,
        Failed = 9,
        NextLevel = 10,
        RestartLevel = 11,
    };

    // Held so that these assets stay loaded with the loader scene.
    eng::Ref<Vantorix::LevelLoop::LevelLoopStateDB> m_LevelLoopStates;
    eng::Ref<Vantorix::Data::LocalVariables> LocalVariables;
    eng::Ref<Vantorix::Data::Remote::RemoteVariables> m_RemoteVariables;
    eng::Ref<Vantorix::Data::Local::PlayerData> m_PlayerData;
    eng::Ref<eng::Camera> m_MainCam;
    eng::Ref<eng::Camera> m_UICamera;
    State m_State = State::Initializing;
    bool m_IsPlayerAct = false;
    eng::Ref<Vantorix::Core::LevelLoop::State> m_CurrentLevelState;
    int m_LastLevelIndex = 0;
    float m_LevelLoadProgression = 0;
    std::string m_DebugSceneName = "TestLevelScene";
    std::vector<std::string> m_Levels;
    bool m_IsGameReady = true;

    template <class V>
    void Fields(V& v) {
        v("m_LevelLoopStates", m_LevelLoopStates);
        v("LocalVariables", LocalVariables);
        v("m_RemoteVariables", m_RemoteVariables);
        v("m_PlayerData", m_PlayerData);
        v("m_MainCam", m_MainCam);
        v("m_UICamera", m_UICamera);
        v("m_State", m_State);
        v("m_IsPlayerAct", m_IsPlayerAct);
        v("m_CurrentLevelState", m_CurrentLevelState);
        v("m_LastLevelIndex", m_LastLevelIndex);
        v("m_LevelLoadProgression", m_LevelLoadProgression);
        v("m_DebugSceneName", m_DebugSceneName);
        v("m_Levels", m_Levels);
        v("m_IsGameReady", m_IsGameReady);
    }

    bool m_IsDebug() const;
    std::vector<std::string> m_OriginLevels() const;
    void m_OriginLevels(std::vector<std::string> levels);
    static int m_CurrentLevelIndex();
    static void m_CurrentLevelIndex(int value);
    // The highest level index the counters reach: its 1-based level number still fits an int.
    static constexpr int kLastLevelIndex = std::numeric_limits<int>::max() - 1;
    float m_SavePeriod() const;
    void m_SavePeriod(float value);

    // The scene name of a level index. Past the end of the list the repeating part plays
    // again; a negative index reads as 0.
    std::string GetLevel(int _index) const;
    std::string GetCurrentLevel() const { return GetLevel(m_CurrentLevelIndex()); }
    void FinishLevel() { m_State = State::Finishing; }
    // The level is won (however that is reported): its coins are credited and the
    // completed-level count rises, once per level.
    void CompleteLevel();
    bool levelWon() const { return _levelWon; }
    // The won level's reward was paid (a claim or a collect): saved at once.
    void RewardPaid();
    // On to the next level index; a pending win ends with it, in the same save.
    void AdvanceLevel();
    // Puts the level's coins in the wallet unless this level already paid.
    void CreditLevelCoins();
    // What the current (or last) level put in the wallet.
    int64_t creditedCoins() const { return _creditedCoins; }
    bool levelCoinsCredited() const { return _levelCoinsCredited; }
    // Play of a level begins: its coins are not yet credited.
    void BeginPlay();
    void FailLevel() { m_State = State::Failed; }
    void NextLevel() { m_State = State::NextLevel; }
    void RestartLevel() { m_State = State::RestartLevel; }

    // Not registered on creation: found through the scene search of Instance().
    void OnCreate() override {}
    void OnFirstFrame() override { Initialization(); }
    void OnFrame() override;
    void OnQuit() override;

    // Builds m_Levels from the level-order list (public for tools and tests).
    void RegisterLevels();

    float saveTime() const { return m_SaveTime; }

private:
    void Initialization();
    eng::Routine DoInitialize();
    eng::Routine DoLoadRemote();
    eng::Routine DoLoadUI();
    eng::Routine DoLevelLoop();
    void Setup();
    int m_TargetFrameRate() const;
    bool m_IsRemoteReady() const;

    float m_SaveTime = 0;
    float m_CurrentTime = 0;
    float m_EconomyChartUpdateTime = 0;
    // Until the boot has read the save file, the record in memory is only a placeholder: saving
    // it (a quit on the very first frame) would overwrite the player's progress.
    bool _isDataLoaded = false;
    bool _levelCoinsCredited = false;
    bool _levelWon = false;
    int64_t _creditedCoins = 0;
};

ENG_ENUM_NAMES(GameManager::State, Initializing, Awaiting, ClearingLevel, LevelSetingUp, WaitingTapToPlay, WaitingPlayerAct, Playing,
               Finishing, Completed, Failed, NextLevel, RestartLevel)

} // namespace Vantorix::Managers
