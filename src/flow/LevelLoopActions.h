#pragma once
#include <string>

#include "flow/State.h"

namespace Vantorix::LevelLoop {

using Vantorix::Core::LevelLoop::StateAction;

// "LevelClear": unloads the level scene of the previous round.
class ActionLevelClear : public StateAction {
public:
    eng::Routine Action() override;
    void Reset() override {}

private:
    eng::Routine DoUnloadScene(std::string _sceneName);
};

// "LevelSetup": loads the level scene additively and makes it active.
class ActionLevelSetup : public StateAction {
public:
    eng::Routine Action() override;
    void Reset() override {}

private:
    eng::Routine DoLoadScene(std::string _sceneName);
};

// "WaitTapToPlay": waits for the tap; after the first one it is skipped unless asked for
// every level.
class ActionWaitTapToPlay : public StateAction {
public:
    bool m_IsActiveEveryLoop = false;
    bool m_IsTapToPlayPassed = false;
    template <class V>
    void Fields(V& v) {
        v("m_IsActiveEveryLoop", m_IsActiveEveryLoop);
        v("m_IsTapToPlayPassed", m_IsTapToPlayPassed);
    }
    eng::Routine Action() override;
    void Reset() override;
};

// "WaitPlayerAct": waits for the player's press when active.
class ActionWaitPlayerAct : public StateAction {
public:
    bool m_IsActive = false;
    template <class V>
    void Fields(V& v) {
        v("m_IsActive", m_IsActive);
    }
    eng::Routine Action() override;
    void Reset() override {}
};

// "Play": fresh level coins, the level-started report, then play until gameplay ends it.
class ActionPlay : public StateAction {
public:
    eng::Routine Action() override;
    void Reset() override {}
};

// "Finish": links on to the complete or the fail state.
class ActionLevelFinish : public StateAction {
public:
    template <class V>
    void Fields(V& v) {
        v("m_CompleteState", m_CompleteState);
        v("m_FailState", m_FailState);
    }
    eng::Routine Action() override;
    void Reset() override;

private:
    eng::Ref<Vantorix::Core::LevelLoop::State> m_CompleteState;
    eng::Ref<Vantorix::Core::LevelLoop::State> m_FailState;
};

class ActionLevelComplete : public StateAction {
public:
    eng::Routine Action() override;
    void Reset() override {}
};

class ActionLevelFail : public StateAction {
public:
    eng::Routine Action() override;
    void Reset() override {}
};

// Between "LevelComplete" and "LevelClear": the next level index, and leftover level coins.
class ActionNextLevel : public StateAction {
public:
    eng::Routine Action() override;
    void Reset() override {}
};

} // namespace Vantorix::LevelLoop
