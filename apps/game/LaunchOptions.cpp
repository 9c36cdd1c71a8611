#include "LaunchOptions.h"

#include <CLI/CLI.hpp>

#include "platform/serialize/JsonFile.h"

int ParseLaunchOptions(int argc, char** argv, LaunchOptions& o, bool& exit) {
    exit = false;
    CLI::App app{"Runner-and-merge game. Without options it opens a window when a display is available, "
                 "otherwise it plays a short headless run and prints what happened."};
    app.add_flag("--headless", o.headless, "Run without a window, with a fixed frame time");
    app.add_option("--seed", o.seed, "Seed of the shared random generator")->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", o.dataDir, "Folder for the save file and analytics");
    auto* frames = app.add_option("--frames", "Run this many frames, then quit")->check(CLI::PositiveNumber);
    auto* seconds = app.add_option("--seconds", "Run this many simulated seconds, then quit")->check(CLI::NonNegativeNumber);
    frames->excludes(seconds);
    app.add_option("--dt", o.dt, "Headless frame time in seconds (0 < dt <= 0.1)")->check(CLI::Range(1e-4, 0.1));
    app.add_option("--trace-events", o.traceEvents, "Write every raised game event as a JSON line to FILE");
    app.add_option("--log", o.logFile, "Write the log to FILE");
    app.add_option("--assets-dir", o.assetsDir, "Folder with the game's content")->check(CLI::ExistingDirectory);
    app.add_flag("--quiet", o.quiet, "Print only warnings and errors");
    app.add_option("--input-script", o.inputScript, "Play timed finger and key events from a JSON FILE")->check(CLI::ExistingFile);
    auto* shot = app.add_option("--screenshot", o.screenshot, "Write a PNG of the window to FILE (with --at-seconds), then quit");
    auto* at = app.add_option("--at-seconds", "Simulated time of the screenshot")->check(CLI::NonNegativeNumber);
    app.add_flag("--autoplay", o.autoplay, "Let the built-in player bot play, through the input like a person");
    app.add_option("--report", o.reportFile, "Write a JSON summary of the run, per level played, to FILE");
    app.add_option("--level", o.level, "Play the level scene NAME again and again (debug mode)")
        ->check([](const std::string& name) {
            return eng::IsSafeContentName(name, true) ? std::string() : "not a scene name: \"" + name + "\"";
        });
    shot->needs(at);
    at->needs(shot);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", app.help().c_str());
        exit = true;
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "game: %s\nRun 'game --help' for the options.\n", e.what());
        exit = true;
        return 2;
    }
    o.noOptions = argc <= 1;
    if (frames->count()) o.frames = frames->as<long long>();
    if (seconds->count()) o.seconds = seconds->as<double>();
    if (at->count()) o.atSeconds = at->as<double>();
    if (!o.screenshot.empty() && o.headless) {
        std::fprintf(stderr, "game: --screenshot needs the window; it cannot be used with --headless\n");
        exit = true;
        return 2;
    }
    return 0;
}
