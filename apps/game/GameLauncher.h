#pragma once
#include <string>

#include "LaunchOptions.h"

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
    // False when no window could be opened; `code` becomes non-zero when the run failed.
    bool RunWindow(eng::Runtime& runtime, int& code);
    void PrintSummary(long long frames);
    LaunchOptions m_Options;
};
