#pragma once
#include "platform/scene/RuntimeModule.h"

namespace Vantorix::Debug {

// Ends the run once a given number of levels has been played: when the runner shows up in a
// level scene after the last one counted, it asks the application to quit, so that long
// unattended runs stop as soon as they have what they came for. A level counts once the game
// plays it; a level scene left before that (the first copy of a debug start, which the level
// loop reloads) does not. A replayed level (a new scene of the same name after a loss) counts
// as a level played.
class LevelLimit : public eng::RuntimeModule {
public:
    explicit LevelLimit(int levels) : m_Levels(levels) {}
    const char* moduleName() const override { return "level-limit"; }
    // Before the report, which then sees the quit asked in the same frame.
    eng::FramePhase phase() const override { return eng::FramePhase::GameHooks; }
    int rankInPhase() const override { return 2; }
    void AfterFrame() override;

    int levelsPlayed() const { return m_Played; }

private:
    int m_Levels = 0;
    int m_Played = 0;
    int m_SceneId = -1;
    bool m_Counted = false; // the current level scene has been played
};

} // namespace Vantorix::Debug
