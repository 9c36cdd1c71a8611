#pragma once
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/scene/RuntimeModule.h"

namespace Vantorix::Debug {

// Counts crashes and tells when the runner is stuck crashing: a loop is three or more crashes
// within a window; it goes on while each new crash still closes such a triple. Told once per
// loop, when the loop has lasted longer than its limit.
class CrashLoopWatch {
public:
    CrashLoopWatch(double window = 5.0, int count = 3, double limit = 5.0) : m_Window(window), m_Count(count), m_Limit(limit) {}
    // A crash at game time `t`; true when this crash makes the loop too long (once per loop).
    bool Crash(double t);
    // How long the loop now under way has lasted (0: none).
    double loopLength() const { return m_InLoop ? m_Last - m_LoopStart : 0; }
    void Clear() { *this = CrashLoopWatch(m_Window, m_Count, m_Limit); }

private:
    double m_Window;
    int m_Count;
    double m_Limit;
    std::deque<double> m_Recent;
    bool m_InLoop = false, m_Told = false;
    double m_LoopStart = 0, m_Last = 0;
};

// Runs with random input (or a replay of it) and checks every frame that the game can always
// go on and keeps its books: once the player acts, a new screen or level-loop state comes soon
// (going round the same screens does not count),
// the runner keeps moving on the track, a pause is undone by input, the wallet is sound and the
// save on disk agrees with it, nothing logs an error, no object's placement turns non-finite,
// and the runner does not crash again and again. Each violation is one line on `out`:
//   monkey: violation dead-end at frame 5400 (90.00 s): ... [Level01, WaitPlayerAct, screens WaitPlayerAct]
// It only reads the game, so a replay with the checks plays as the session did.
class MonkeyChecker : public eng::RuntimeModule {
public:
    struct Limits {
        double deadEndSeconds = 45; // off the run: no change of screen or loop state after input
        double stallSeconds = 20; // in the run: no progress along the track
        double crashWindow = 5, crashLoopSeconds = 5;
        int crashCount = 3;
        int linesPerKind = 10; // printed; the rest are counted
    };
    struct Violation {
        std::string kind;
        long long frame = 0;
        double time = 0;
        std::string what, where;
    };

    explicit MonkeyChecker(Limits limits, std::FILE* out = stderr);
    MonkeyChecker() : MonkeyChecker(Limits{}) {}
    ~MonkeyChecker() override;
    const char* moduleName() const override { return "monkey-checks"; }
    eng::FramePhase phase() const override { return eng::FramePhase::GameHooks; }
    int rankInPhase() const override { return 1; }
    void AfterFrame() override;

    const std::vector<Violation>& violations() const { return m_Violations; }
    // Prints the closing line (clean, or the count by kind); the process exit code to use: 0
    // when clean, else 3.
    int Finish();

    // Where the game is, as a violation line names it.
    std::string Where() const;

private:
    void Report(const std::string& kind, const std::string& what);
    void WatchScreens(double now);
    void WatchTrack(double now);
    void WatchCrashes();
    void WatchTransforms();
    void WatchWallet();
    void AttachSaveObserver();
    void SaveWritten(const std::string& path);
    // The level-loop state and runner phase; `screens` the screens shown (and whether paused).
    std::string ScreenSignature(bool& inRun, bool& paused, std::string& screens) const;

    Limits m_Limits;
    std::FILE* m_Out;
    std::vector<Violation> m_Violations;
    std::map<std::string, int> m_Counts;
    int m_LogListener = 0;
    bool m_InReport = false;

    // Off the run.
    std::string m_LoopSignature;
    std::set<std::string> m_ScreensSeen; // in this loop state
    double m_InputSince = -1; // first input since the last change (-1: none yet)
    bool m_DeadEndTold = false;
    // In the run.
    bool m_WasInRun = false;
    int m_RunScene = -1;
    double m_BestDistance = 0, m_AdvancedAt = 0;
    bool m_StallTold = false;
    // Crashes.
    CrashLoopWatch m_CrashLoop;
    int m_CrashesSeen = 0;
    // Transforms: told once per object name.
    std::map<std::string, bool> m_NonFiniteTold;
    // The wallet.
    bool m_WalletTold = false;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true); // the save observer's guard
    const void* m_Observed = nullptr;
    int m_SavesChecked = 0;
};

} // namespace Vantorix::Debug
