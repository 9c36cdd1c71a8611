#pragma once
#include "LaunchOptions.h"

// Sets up the engine services, boots "LoaderScene" and runs the frame loop until the run ends.
class GameLauncher {
public:
    explicit GameLauncher(LaunchOptions options) : m_Options(std::move(options)) {}
    int Run();

private:
    int RunHeadless();
    LaunchOptions m_Options;
};
