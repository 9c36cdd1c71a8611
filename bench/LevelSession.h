#pragma once
// One level of the real game played headless by the bot, for the benchmarks: a save that starts
// on the level asked for is written before the boot, since the boot loads the save and would
// undo an index set on the running game.
#include <functional>
#include <memory>
#include <string>

namespace eng {
class Runtime;
}

namespace benchsupport {

struct LevelSessionOptions {
    std::string assetsDir;
    std::string dataDir; // emptied and used as the save folder
    int levelIndex = 4; // 0 is Level01
    std::string reportFile; // "" keeps the run report off
    unsigned seed = 5;
    int frameLimit = 60 * 300;
};

class LevelSession {
public:
    explicit LevelSession(LevelSessionOptions options);
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // Boots and runs until the level's tap has been given. False, with the reason, otherwise.
    bool RunToPlayStart(std::string* error);
    // One frame of play; false once the next level's tap-to-play has been reached.
    bool PlayFrame();
    // The level scene that was active when play started.
    const std::string& scenePlayed() const { return m_ScenePlayed; }
    bool reachedNextLevel() const { return m_NextWait > 0; }

private:
    LevelSessionOptions m_Options;
    std::unique_ptr<eng::Runtime> m_Runtime;
    std::string m_ScenePlayed;
    int m_Played = 0, m_NextWait = 0;
    int m_Receiver = 0;
};

} // namespace benchsupport
