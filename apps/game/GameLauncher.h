#pragma once
#include <string>
#include <vector>

#include "LaunchOptions.h"
#include "platform/input/InputScript.h"

namespace eng {
class Runtime;
}

// Sets up the engine services, boots "LoaderScene" and runs the frame loop until the run ends,
// in a window or headless.
class GameLauncher {
public:
    explicit GameLauncher(LaunchOptions options) : m_Options(std::move(options)) {}
    int Run();

private:
    int Boot(eng::Runtime& runtime);
    bool LoadDebugLevel(std::string* err);
    void RunHeadless(eng::Runtime& runtime);
    void ReplayFrames(eng::Runtime& runtime);
    // False when no window could be opened; `code` becomes non-zero when the run failed.
    bool RunWindow(eng::Runtime& runtime, int& code);
    void PrintSummary(long long frames);
    // Reads --input-script and, for a replay, checks it is a recording this build can play.
    bool LoadInputScript(std::string* err);
    bool WriteRecording(std::string* err);
    std::vector<std::string> LaunchWords() const;
    LaunchOptions m_Options;
    eng::InputScript m_Script;
    std::vector<eng::InputScript::FrameRun> m_ReplayFrames;
};
