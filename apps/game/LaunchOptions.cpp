/*
 * Turns the command line into LaunchOptions, or prints why it cannot. Numbers are kept as text
 * while the library parses: validators check that text with the strict readers, and the same
 * readers convert it afterwards, so checking and converting cannot disagree. Rules between options
 * are declared on the parser where it can express them, and tested by hand after the parse for the
 * frame count and the options that need a window.
 */
#include "LaunchOptions.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "bot/AutoPlayer.h"
#include "debug/DebugOptions.h"
#include "platform/serialize/JsonFile.h"

namespace {

// Numbers are read strictly: the whole text, in range, finite. The option library on its own
// lets "1e3" through a frame count's check and then throws outside the parse, saturates seeds
// that do not fit, reads "010" as octal and lets "nan" pass every range check.
template <class Int>
bool ParseWhole(const std::string& text, Int& out) {
    // from_chars reads base 10 and stops at the first character it cannot use. "1e3" stops after
    // the 1, so the end test refuses it, and "010" is ten. A value that does not fit comes back as
    // an error, and so does a minus sign for an unsigned type.
    if (text.empty() || text.front() == '+') return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseReal(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The end test refuses trailing text such as "5s". The finite test refuses "nan" and "inf",
    // and also "1e999", which overflows to infinity.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// An empty result means the text is accepted; anything else is the error shown. The check keeps
// only the pointer in what, so callers must pass text that outlives the parser, as string literals
// do.
template <class Int>
CLI::Validator WholeNumber(Int lowest, const char* what) {
    return CLI::Validator(
        [=](std::string& text) {
            Int v{};
            if (ParseWhole(text, v) && v >= lowest) return std::string();
            return "expected " + std::string(what) + " (a whole number from " + std::to_string(lowest) + " to " +
                   std::to_string(std::numeric_limits<Int>::max()) + "), got \"" + text + "\"";
        },
        "");
}

CLI::Validator RealNumber(double lowest, double highest, const char* what) {
    return CLI::Validator(
        [=](std::string& text) {
            double v = 0;
            // Both bounds are allowed values, so 0.1 passes a range that ends at 0.1.
            if (ParseReal(text, v) && v >= lowest && v <= highest) return std::string();
            return "expected " + std::string(what) + ", got \"" + text + "\"";
        },
        "");
}

} // namespace

// When exit is set the caller should stop with the returned code: 0 after the help text, 2 after
// an error. Otherwise the result is 0 and o is ready to use.
int ParseLaunchOptions(int argc, char** argv, LaunchOptions& o, bool& exit) {
    exit = false;
    CLI::App app{"Runner-and-merge game. Without options it opens a window when a display is available, "
                 "otherwise it plays a short headless run and prints what happened."};
    app.add_flag("--headless", o.headless, "Run without a window, with a fixed frame time");
    std::string seed, framesText, secondsText, dtText, atText, levelsText;
    app.add_option("--seed", seed, "Seed of the shared random generator")->check(WholeNumber<uint64_t>(0, "a seed"))->type_name("N");
    app.add_option("--data-dir", o.dataDir, "Folder for the save file and analytics");
    auto* frames = app.add_option("--frames", framesText, "Run this many frames, then quit")
                       ->check(WholeNumber<long long>(1, "a frame count"))
                       ->type_name("N");
    // Leaves the time without a real upper bound here; whether it fits a frame count depends on
    // --dt and is tested after the parse.
    const double most = std::numeric_limits<double>::max();
    auto* seconds = app.add_option("--seconds", secondsText, "Run this many simulated seconds, then quit")
                        ->check(RealNumber(0, most, "a number of seconds >= 0"))
                        ->type_name("S");
    std::string windowSize;
    auto* size = app.add_option("--window-size", windowSize, "Size of the window in pixels, e.g. 1080x1920")
                     ->type_name("WxH")
                     ->check([](const std::string& t) {
                         int w = 0, h = 0;
                         char end = 0;
                         // The extra %c catches trailing text: "1080x1920" fills two fields and
                         // passes, while "1080x1920px" fills three and is refused.
                         if (std::sscanf(t.c_str(), "%dx%d%c", &w, &h, &end) == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192)
                             return std::string();
                         return "--window-size: \"" + t + "\" is not WIDTHxHEIGHT, each 64 to 8192 pixels";
                     });
    auto* rects = app.add_option("--text-rects", o.textRects,
                                 "With --screenshot: write the rectangles of the texts drawn in that frame to FILE (JSON)")
                      ->type_name("FILE");
    // Two ways to end a run, of which only one may be given; the headless loop would ignore the
    // time if both were set.
    frames->excludes(seconds);
    app.add_option("--levels", levelsText, "Quit once this many levels have been played (the frame or time limit still holds)")
        ->check(WholeNumber<int>(1, "a number of levels"))
        ->type_name("N");
    auto* dt = app.add_option("--dt", dtText, "Headless frame time in seconds (0.0001 <= dt <= 0.1)")
                   ->check(RealNumber(1e-4, 0.1, "a frame time from 0.0001 to 0.1 seconds"))
                   ->type_name("S");
    app.add_option("--trace-events", o.traceEvents, "Write every raised game event as a JSON line to FILE");
    app.add_option("--log", o.logFile, "Write the log to FILE");
    app.add_option("--assets-dir", o.assetsDir, "Folder with the game's content")->check(CLI::ExistingDirectory);
    app.add_flag("--quiet", o.quiet, "Print only warnings and errors");
    auto* script =
        app.add_option("--input-script", o.inputScript, "Play timed finger and key events from a JSON FILE")->check(CLI::ExistingFile);
    auto* replay = app.add_flag("--replay", o.replay, "Play the --input-script recording frame for frame, with its seed and frame times");
    app.add_option("--record-input", o.recordInput,
                   "Write every finger and key event, the seed and the frame times to FILE at exit, as an input script")
        ->type_name("FILE");
    auto* shot = app.add_option("--screenshot", o.screenshot, "Write a PNG of the window to FILE (with --at-seconds), then quit");
    auto* at = app.add_option("--at-seconds", atText, "Simulated time of the screenshot")
                   ->check(RealNumber(0, most, "a number of seconds >= 0"))
                   ->type_name("S");
    auto* autoplay = app.add_flag("--autoplay", o.autoplay, "Let the built-in player bot play, through the input like a person");
    auto* botStyle = app.add_option("--bot-style", o.botStyle,
                                    "How the bot plays (with --autoplay): claim (the best it can, default), collect (takes the "
                                    "plain reward), clumsy (late, unsteady, overlooks things)")
                         ->type_name("STYLE")
                         ->check([](const std::string& name) {
                             Vantorix::Debug::BotStyle style;
                             return Vantorix::Debug::ParseBotStyle(name, style)
                                        ? std::string()
                                        : "expected " + std::string(Vantorix::Debug::BotStyleNames()) + ", got \"" + name + "\"";
                         });
    botStyle->needs(autoplay);
    auto* monkey = app.add_flag("--monkey", o.monkey,
                                "Play with random human-rate taps, drags, holds and keys drawn from the seed, and run the "
                                "--monkey-checks");
    app.add_flag("--monkey-checks", o.monkeyChecks,
                 "Check every frame for dead ends, a stalled run, crash loops, wallet and save faults, logged errors "
                 "and non-finite placements; print each violation and exit with 3");
    app.add_option("--report", o.reportFile, "Write a JSON summary of the run, per level played, to FILE");
    app.add_option("--level", o.level, "Play the level scene NAME again and again (debug mode)")->check([](const std::string& name) {
        return eng::IsSafeContentName(name, true) ? std::string() : "not a scene name: \"" + name + "\"";
    });
    app.add_option("--debug-option", o.debugOptions,
                   "Set a debug panel option (NAME=VALUE) or run its action (NAME) once the panel is up; "
                   "needs the tuning's debug console. May be given again")
        ->type_name("NAME[=VALUE]")
        ->check([](const std::string& text) {
            // The name is the part before the first '=', or the whole text if there is none.
            // "NAME=VALUE" is looked up among the properties and a bare "NAME" among the actions.
            // Only the name is checked here, not the value.
            const std::string name = text.substr(0, text.find('='));
            const auto& o = Vantorix::Debug::DebugOptions::Current();
            const bool known = text.find('=') == std::string::npos ? o.FindAction(name) != nullptr : o.FindProperty(name) != nullptr;
            return known ? std::string() : "no debug option or action \"" + name + "\"";
        });
    replay->needs(script);
    // The recording's frame times are the replay's; the bot's touches are in the file.
    replay->excludes(dt);
    replay->excludes(autoplay);
    // Both are their own input; a replay brings the recorded input (add --monkey-checks to it).
    monkey->excludes(autoplay);
    monkey->excludes(replay);
    shot->needs(at);
    // Needed in both directions: neither option means anything alone, and the window code reads
    // the time without testing for it.
    at->needs(shot);
    rects->needs(shot);
    // The help request is itself a kind of ParseError, so it has to be caught first, or --help
    // would be reported as an error with code 2.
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
    // Run uses this to play a demonstration when there is neither an option nor a display.
    o.noOptions = argc <= 1;
    if (o.monkey) o.monkeyChecks = true;
    // The checks above have read every given number once already.
    if (!seed.empty()) o.seedGiven = ParseWhole(seed, o.seed);
    // Must be read before --seconds, whose frame count below is worked out with this frame time.
    if (!dtText.empty()) ParseReal(dtText, o.dt);
    if (!levelsText.empty()) {
        int n = 0;
        ParseWhole(levelsText, n);
        o.levels = n;
    }
    // The count tells whether the option was given, and o.frames stays unset otherwise, so a run
    // can tell no limit from a limit.
    if (frames->count()) {
        long long n = 0;
        ParseWhole(framesText, n);
        o.frames = n;
    }
    // A given 0 is kept as a limit of no time at all. At --dt 0.0001, 1e14 seconds make 1e18
    // frames and pass, while 1e15 make 1e19, more than a long long holds, and are refused.
    if (seconds->count()) {
        double s = 0;
        ParseReal(secondsText, s);
        // The headless loop counts frames; a run longer than that count can hold is refused
        // rather than wrapped into a run of no frames at all.
        if (s / o.dt >= static_cast<double>(std::numeric_limits<long long>::max())) {
            std::fprintf(stderr, "game: --seconds %s: more frames than a run can count at --dt %g\n", secondsText.c_str(), o.dt);
            exit = true;
            return 2;
        }
        o.seconds = s;
    }
    if (at->count()) {
        double s = 0;
        ParseReal(atText, s);
        o.atSeconds = s;
    }
    // The text has passed the size check already, so both numbers are filled; without the option
    // the defaults stay.
    if (size->count()) std::sscanf(windowSize.c_str(), "%dx%d", &o.windowWidth, &o.windowHeight);
    if (size->count() && o.headless) {
        std::fprintf(stderr, "game: --window-size needs the window; it cannot be used with --headless\n");
        exit = true;
        return 2;
    }
    // Covers only a --headless that was asked for. A display that turns out to be missing is dealt
    // with later, in GameLauncher::Run.
    if (!o.screenshot.empty() && o.headless) {
        std::fprintf(stderr, "game: --screenshot needs the window; it cannot be used with --headless\n");
        exit = true;
        return 2;
    }
    return 0;
}
