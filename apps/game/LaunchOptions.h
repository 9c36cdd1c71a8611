#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the command line asked for.
struct LaunchOptions {
    bool headless = false;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::optional<int> levels; // quit once this many levels have been played
    double dt = 1.0 / 60.0;
    std::string traceEvents;
    std::string logFile;
    std::string assetsDir;
    bool quiet = false;
    std::string inputScript;
    bool replay = false; // the script is a recording: its seed, frame times and frames rule
    std::string recordInput; // write the session's input, seed and frame times here at exit
    std::string screenshot;
    std::string textRects; // with --screenshot: the drawn texts' rectangles of that frame as JSON
    int windowWidth = 0, windowHeight = 0; // --window-size; 0: the default portrait window
    std::optional<double> atSeconds;
    bool autoplay = false;
    std::string botStyle = "claim"; // how the bot plays: claim, collect or clumsy
    bool monkey = false; // random human-rate input from the seed, with the checks below
    bool monkeyChecks = false; // soak-run checks every frame; violations printed, exit code 3
    std::string reportFile;
    std::string level; // one level scene played in debug mode
    // Debug panel edits made as a tester would, once the panel is up: "Option=value" or an action.
    std::vector<std::string> debugOptions;
    bool noOptions = false; // started bare: the fallback headless run lets the bot show the game
};

// Parses argv. Returns 0 to go on, or the process exit code (help: 0 with `exit` set; errors:
// non-zero after printing one clear message).
int ParseLaunchOptions(int argc, char** argv, LaunchOptions& out, bool& exit);
