/*
 * Takes a run from parsed options to an exit code. Run first opens or checks the files the options
 * name, takes the data folder's lock and decides between window and headless; only then does it
 * build the runtime, add the modules asked for and boot the scenes. The frames come from the
 * window or from a headless loop, and a replay feeds either one with recorded frame times.
 * Afterwards the recording is written, the runtime quits and the checks report. The options are
 * shared state that changes on the way: a replay replaces the seed, and a missing display turns
 * headless on.
 */
#include "GameLauncher.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>

#include "Product.h"
#include "bot/AutoPlayer.h"
#include "bot/MonkeyChecker.h"
#include "bot/MonkeyInput.h"
#include "data/RemoteVariables.h"
#include "debug/DebugOptions.h"
#include "platform/app/WindowApp.h"
#include "platform/base/Application.h"
#include "platform/base/EventTrace.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/input/InputModule.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "report/LevelLimit.h"
#include "report/RunReport.h"

#ifndef GAME_ASSETS_DIR
#define GAME_ASSETS_DIR "assets"
#endif
#ifndef GAME_BUILD_ID
// A replay compares this text with the one in the recording, so it should differ between builds
// that play differently.
#define GAME_BUILD_ID "unknown"
#endif

// Returns 0 for a good run, 1 when something could not be set up or written, 3 when only the
// monkey checks failed, or else the code the window gave.
int GameLauncher::Run() {
    LaunchOptions& o = m_Options;
    if (o.assetsDir.empty()) o.assetsDir = GAME_ASSETS_DIR;
    eng::Log::SetQuiet(o.quiet);
    eng::Application::SetDataFolderName(kDataFolderName);
    if (!o.logFile.empty()) {
        std::string err;
        if (!eng::Log::OpenFile(o.logFile, &err)) {
            std::fprintf(stderr, "game: %s\n", err.c_str());
            return 1;
        }
    }
    if (!o.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.dataDir, ec);
        // The folder is tested as well as the error code, so that a path that exists but is no
        // folder ends the run here.
        if (ec || !std::filesystem::is_directory(o.dataDir)) {
            std::fprintf(stderr, "game: cannot use data folder \"%s\": %s\n", o.dataDir.c_str(), ec.message().c_str());
            return 1;
        }
        eng::Application::SetPersistentDataPath(o.dataDir);
    }
    if (!o.traceEvents.empty()) {
        std::string err;
        if (!eng::EventTrace::Open(o.traceEvents, &err)) {
            std::fprintf(stderr, "game: %s\n", err.c_str());
            return 1;
        }
    }
    if (!o.reportFile.empty()) {
        std::string err;
        if (!Vantorix::Debug::RunReport::CheckWritable(o.reportFile, &err)) {
            std::fprintf(stderr, "game: %s\n", err.c_str());
            return 1;
        }
    }
    if (!o.recordInput.empty()) {
        std::string err;
        if (!eng::Files::CheckWritable(o.recordInput, &err)) {
            std::fprintf(stderr, "game: --record-input %s: %s\n", o.recordInput.c_str(), err.c_str());
            return 1;
        }
    }
    // Must come before the runtime is built: for a replay this overwrites o.seed, which the
    // runtime, the bot and the monkey all take below.
    if (!o.inputScript.empty()) {
        std::string err;
        if (!LoadInputScript(&err)) {
            std::fprintf(stderr, "game: %s\n", err.c_str());
            return 1;
        }
    }
    if (!o.screenshot.empty()) {
        // Found out before the run, not after it when the picture is taken.
        std::string err;
        if (!eng::Files::CheckWritable(o.screenshot, &err)) {
            std::fprintf(stderr, "game: --screenshot %s: %s\n", o.screenshot.c_str(), err.c_str());
            return 1;
        }
        if (!o.textRects.empty() && !eng::Files::CheckWritable(o.textRects, &err)) {
            std::fprintf(stderr, "game: --text-rects %s: %s\n", o.textRects.c_str(), err.c_str());
            return 1;
        }
    }
    {
        // One game process per data folder: a second one would overwrite the first one's saves.
        // It says so and exits before it has read or written anything there.
        std::string err;
        // Only a folder in use stops the run. Where locking is not possible at all, the game warns
        // and plays on without the lock.
        switch (eng::Application::LockPersistentData(&err)) {
        case eng::Application::DataLock::Locked: break;
        case eng::Application::DataLock::InUse:
            std::fprintf(stderr, "game: This data folder is in use by another game process (%s)\n",
                         eng::Application::persistentDataPath().c_str());
            return 1;
        case eng::Application::DataLock::Unavailable: eng::Log::Warning("The data folder cannot be locked: " + err); break;
        }
    }
    // Without a display a screenshot run fails, since it has no picture to take, while other runs
    // carry on headless. The headless flag set here also keeps RunWindow from being called further
    // down.
    if (!o.headless && !eng::WindowApp::DisplayAvailable()) {
        if (!o.screenshot.empty()) {
            std::fprintf(stderr, "game: --screenshot needs a display (none found; try xvfb-run)\n");
            return 1;
        }
        o.headless = true;
        if (o.noOptions) {
            // Nobody to watch a window: show what the game does by letting the bot play a while.
            o.autoplay = true;
            o.seconds = 75.0;
            eng::Log::Info("No display found: a 75-second headless run played by the bot (a whole first level).");
        } else {
            eng::Log::Info("No display found: running headless.");
        }
    }
    eng::Application::InstallSignalHandlers();

    eng::RuntimeOptions ro;
    ro.assetsDir = o.assetsDir;
    ro.seed = o.seed;
    int code = 0;
    {
        // In the browser the page's animation callback runs the frames after this returns: the
        // window takes the runtime over there.
        auto owned = std::make_unique<eng::Runtime>(ro);
        eng::Runtime& runtime = *owned;
        runtime.AddModule(std::make_unique<Vantorix::Debug::DebugOptionsModule>(o.debugOptions));
        if (o.autoplay) {
            Vantorix::Debug::BotStyle style = Vantorix::Debug::BotStyle::Claim;
            Vantorix::Debug::ParseBotStyle(o.botStyle, style); // checked with the options
            runtime.AddModule(std::make_unique<Vantorix::Debug::AutoPlayer>(o.seed, style));
        }
        if (o.monkey) runtime.AddModule(std::make_unique<Vantorix::Debug::MonkeyInput>(o.seed));
        // A borrowed pointer: the runtime owns the module, so it may be used only inside this
        // block, while the runtime lives.
        Vantorix::Debug::MonkeyChecker* checks = nullptr;
        if (o.monkeyChecks)
            checks = static_cast<Vantorix::Debug::MonkeyChecker*>(runtime.AddModule(std::make_unique<Vantorix::Debug::MonkeyChecker>()));
        if (o.levels) runtime.AddModule(std::make_unique<Vantorix::Debug::LevelLimit>(*o.levels));
        // Zero tells the report that no level limit was given; a given limit is at least 1.
        if (!o.reportFile.empty()) runtime.AddModule(std::make_unique<Vantorix::Debug::RunReport>(o.reportFile, o.levels ? *o.levels : 0));
        code = Boot(runtime);
        // A failed boot skips the frames, the recording, the quit and the checks, but still closes
        // the trace and the log below.
        if (code == 0) {
            // RunWindow returns false only when no window opened and the run may go on without
            // one, so the headless loop stands in for it.
            if (o.headless || !RunWindow(runtime, code)) RunHeadless(runtime);
            // The frames have yet to run here, so ownership is given up to keep the runtime alive
            // past this block. Returning at once also leaves the trace and the log open for those
            // frames.
            if (code == eng::WindowApp::kRunsInBrowser) {
                static_cast<void>(owned.release());
                return code;
            }
            std::string err;
            if (!o.recordInput.empty() && !WriteRecording(&err)) {
                std::fprintf(stderr, "game: %s\n", err.c_str());
                code = 1;
            }
            // The checks finish even when the code is already non-zero, but they do not replace
            // it: a recording that could not be written still exits with 1, not 3.
            runtime.Quit();
            // After the quit, whose save is checked too.
            if (checks && checks->Finish() != 0 && code == 0) code = 3;
        }
    }
    // Closed only after the block above has destroyed the runtime, so its teardown happens while
    // both files are still open.
    eng::EventTrace::Close();
    eng::Log::CloseFile();
    return code;
}

// Loads the layer settings before any scene, then the loader scene, then the level asked for. No
// frame has run yet when this returns. A failure is printed here and gives 1, which Run passes on.
int GameLauncher::Boot(eng::Runtime&) {
    std::string err;
    if (!eng::Layers::LoadSettings(m_Options.assetsDir + "/ProjectSettings.json", &err)) {
        std::fprintf(stderr, "game: %s\n", err.c_str());
        return 1;
    }
    if (!eng::SceneManager::LoadScene("LoaderScene", eng::LoadSceneMode::Single, &err)) {
        std::fprintf(stderr, "game: cannot start: %s\n", err.c_str());
        return 1;
    }
    if (!m_Options.level.empty() && !LoadDebugLevel(&err)) {
        std::fprintf(stderr, "game: cannot play level \"%s\": %s\n", m_Options.level.c_str(), err.c_str());
        return 1;
    }
    // Playing and recording start together, so frame 0 of a recording is frame 0 of its replay.
    if (!m_Options.inputScript.empty()) eng::InputModule::Get()->SetScript(std::move(m_Script), m_Options.replay);
    // Setting the script above moved m_Script away, so nothing after this point may read it; the
    // replay loops use the copy in m_ReplayFrames.
    if (!m_Options.recordInput.empty()) eng::InputModule::Get()->StartRecording();
    return 0;
}

namespace {
// Puts one space between words and none at the ends: "--level" and "Foo" become "--level Foo". An
// empty list gives an empty text.
std::string Join(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}
} // namespace

// What else than the input makes a session what it is: the level played and the debug options.
std::vector<std::string> GameLauncher::LaunchWords() const {
    // WriteRecording stores these words and LoadInputScript compares them one by one, so their
    // order counts. Recording with debug options A=1 then B and replaying with B then A=1 is
    // refused.
    std::vector<std::string> words;
    if (!m_Options.level.empty()) words.insert(words.end(), {"--level", m_Options.level});
    for (const std::string& d : m_Options.debugOptions) words.insert(words.end(), {"--debug-option", d});
    return words;
}

// A plain script only has to load. A replay must also come from the same build, carry a seed and
// frame times, and have been made with the same launch words; the first check that fails sets the
// error. Nothing in the options changes until every check has passed.
bool GameLauncher::LoadInputScript(std::string* err) {
    LaunchOptions& o = m_Options;
    if (!eng::InputScript::LoadFile(o.inputScript, m_Script, err)) return false;
    if (!o.replay) return true;
    const std::string& file = o.inputScript;
    if (m_Script.build.empty()) {
        *err = file + ": /build: missing; only a recording made with --record-input can be replayed";
        return false;
    }
    if (m_Script.build != GAME_BUILD_ID) {
        *err = file + ": /build: recorded by build \"" + m_Script.build + "\", this is build \"" GAME_BUILD_ID "\"";
        return false;
    }
    // The seed is optional in the file, so a missing one is told apart from a recorded seed of 0.
    if (!m_Script.seed) {
        *err = file + ": /seed: missing; a replay needs the recorded seed";
        return false;
    }
    if (m_Script.frames.empty()) {
        *err = file + ": /frames: missing; a replay needs the recorded frame times";
        return false;
    }
    if (m_Script.launch != LaunchWords()) {
        *err = file + ": /launch: recorded with \"" + Join(m_Script.launch) + "\", this run has \"" + Join(LaunchWords()) +
               "\"; a replay needs the same options";
        return false;
    }
    // A seed on the command line is accepted if it equals the recorded one; only a different one
    // is a conflict.
    if (o.seedGiven && o.seed != *m_Script.seed) {
        *err = file + ": /seed: recorded with seed " + std::to_string(*m_Script.seed) + ", --seed asks for " + std::to_string(o.seed);
        return false;
    }
    o.seed = *m_Script.seed;
    // Copied, not moved or referenced, because Boot later hands m_Script to the input module.
    // RunWindow relies on this list not being empty, which the check above ensures.
    m_ReplayFrames = m_Script.frames;
    return true;
}

// The input module supplies what was recorded; build, seed and launch words are added here because
// a replay refuses a file without them. During a replay m_Options.seed is already the recorded
// seed, so recording a replay keeps it.
bool GameLauncher::WriteRecording(std::string* err) {
    eng::InputModule* input = eng::InputModule::Find();
    eng::InputScript script = input ? input->recorded() : eng::InputScript{};
    script.build = GAME_BUILD_ID;
    script.seed = m_Options.seed;
    script.launch = LaunchWords();
    std::string why;
    if (eng::Files::WriteTextAtomic(m_Options.recordInput, script.ToJson(), &why)) return true;
    *err = "--record-input " + m_Options.recordInput + ": " + why;
    return false;
}

// As when the game starts with a level open beside the loader and the UI: the game manager keeps
// that scene's name and, in debug mode, replays it instead of walking the level list.
bool GameLauncher::LoadDebugLevel(std::string* err) {
    // Boot has loaded the loader scene already and the UI scene is loaded just below, so neither
    // can be the level as well.
    if (m_Options.level == "LoaderScene" || m_Options.level == "UIScene") {
        *err = "it is not a level scene";
        return false;
    }
    // Both scenes are added beside the loader, the UI first and the level last.
    if (!eng::SceneManager::LoadScene("UIScene", eng::LoadSceneMode::Additive, err)) return false;
    if (!eng::SceneManager::LoadScene(m_Options.level, eng::LoadSceneMode::Additive, err)) return false;
    auto* remote = Vantorix::Data::Remote::RemoteVariables::Instance();
    if (!remote) {
        *err = "no RemoteVariables asset to switch debug mode on";
        return false;
    }
    // Set before the first frame runs, since Boot calls this ahead of the frame loop.
    remote->m_Parameters.m_IsDebug = true;
    return true;
}

void GameLauncher::RunHeadless(eng::Runtime& runtime) {
    LaunchOptions& o = m_Options;
    if (o.replay) {
        ReplayFrames(runtime);
        return;
    }
    // An untimed headless run is a short demonstration of what the game does.
    const double seconds = o.seconds ? *o.seconds : 10.0;
    // --frames wins over the time. Adding 0.5 rounds to the nearest frame: 0.3 / 0.1 comes out
    // just under 3 in floating point and would be cut to 2 without it. ParseLaunchOptions has
    // refused times whose frame count would not fit.
    const long long maxFrames = o.frames ? *o.frames : static_cast<long long>(seconds / o.dt + 0.5);
    const float dt = static_cast<float>(o.dt);
    long long frame = 0;
    // A quit request ends the run early, so the summary gets the frames really played rather than
    // maxFrames.
    while (frame < maxFrames && !eng::Application::IsQuitRequested()) {
        runtime.Frame(dt);
        ++frame;
    }
    PrintSummary(frame);
}

namespace {
// The shortest frame --dt allows. Towards a replay's --seconds every frame counts at least this
// long, so that a recording of frames of no time still ends within the limit.
constexpr double kShortestCountedFrame = 1e-4;

// The most frames a replay plays: --frames, or what --seconds allows at the shortest frame
// time; -1 for no limit.
long long ReplayFrameLimit(const LaunchOptions& o) {
    long long limit = o.frames ? *o.frames : -1;
    if (o.seconds) {
        // Rounded up so that the limit does not fall short of the time: --seconds 2 allows 20000
        // frames.
        const double n = std::ceil(*o.seconds / kShortestCountedFrame);
        // Converting a double beyond the range of long long is undefined, so huge values become
        // the largest count instead.
        const long long byTime = n >= 9.0e18 ? std::numeric_limits<long long>::max() : static_cast<long long>(n);
        limit = limit < 0 ? byTime : std::min(limit, byTime);
    }
    return limit;
}
} // namespace

// The recorded frames, each with its frame time and screen size; --frames and --seconds only cut
// the replay shorter.
void GameLauncher::ReplayFrames(eng::Runtime& runtime) {
    const LaunchOptions& o = m_Options;
    const long long limit = ReplayFrameLimit(o);
    long long frame = 0;
    // Asked before each frame. The 1e-9 s of slack absorbs rounding in the summed frame times,
    // which could otherwise let one extra frame through.
    auto more = [&] {
        return !eng::Application::IsQuitRequested() && !(limit >= 0 && frame >= limit) &&
               !(o.seconds && eng::Time::unscaledTime() >= *o.seconds - 1e-9);
    };
    // Each entry stands for run.count equal frames in a row. Once more() says no, the remaining
    // entries play nothing, because the same test stops their inner loops.
    for (const eng::InputScript::FrameRun& run : m_ReplayFrames) {
        for (long long i = 0; i < run.count && more(); ++i) {
            // The size is set before the frame, so that the frame runs with the screen it was
            // recorded on.
            eng::Application::SetScreenWidth(run.width);
            eng::Application::SetScreenHeight(run.height);
            runtime.Frame(static_cast<float>(run.dt));
            ++frame;
        }
    }
    // Warns when the frame limit, not the clock, ended the replay. With --seconds 1 the limit is
    // 10000 frames; if those were recorded with a frame time of 0, the time never gets to 1.
    if (o.seconds && frame == limit && eng::Time::unscaledTime() < *o.seconds - 1e-9)
        eng::Log::Warning(o.inputScript + ": frames too short to reach --seconds; the replay stopped after " + std::to_string(frame) +
                          " frames, at " + std::to_string(eng::Time::unscaledTime()) + " s");
    PrintSummary(frame);
}

bool GameLauncher::RunWindow(eng::Runtime& runtime, int& code) {
    LaunchOptions& o = m_Options;
    eng::WindowApp::Options wo;
    wo.title = kProductName;
    if (o.windowWidth > 0 && o.windowHeight > 0) {
        wo.width = o.windowWidth;
        wo.height = o.windowHeight;
    }
    if (!o.screenshot.empty()) {
        wo.screenshotPath = o.screenshot;
        // The option parser lets --screenshot through only together with --at-seconds, so the
        // value is there to read.
        wo.screenshotAt = *o.atSeconds;
        wo.textRectsPath = o.textRects;
        wo.fixedDt = o.dt; // a screenshot at a simulated time shows the same picture every run
        wo.vsync = false;
    }
    if (o.replay) {
        // Sized as the recorded screen was (the desktop may not leave room for it); the frame
        // times are the recording's.
        wo.width = m_ReplayFrames.back().width;
        wo.height = m_ReplayFrames.back().height;
        // Hands out one recorded frame time per call and false once they are used up. With runs of
        // 2 and 1 frames, calls one and two give the first time, call three the second, and call
        // four ends the replay. Runs with a count of 0 are passed over.
        wo.frameTime = [this, run = size_t(0), used = 0LL](double& dt) mutable {
            while (run < m_ReplayFrames.size() && used >= m_ReplayFrames[run].count) ++run, used = 0;
            if (run >= m_ReplayFrames.size()) return false;
            ++used;
            dt = m_ReplayFrames[run].dt;
            return true;
        };
    }
    if (o.frames) wo.maxFrames = *o.frames;
    if (o.seconds) wo.maxSeconds = *o.seconds;
    // Replaces the plain --frames value, because a replay's --seconds also limits its frames; -1
    // means no limit.
    if (o.replay) wo.maxFrames = ReplayFrameLimit(o);
    eng::WindowApp app(wo);
    std::string err;
    if (!app.Open(&err)) {
        // A screenshot cannot be made headless, so this returns true with a failing code to keep
        // Run from falling back.
        if (!o.screenshot.empty()) {
            eng::Log::Error("game: " + err);
            code = 1;
            return true;
        }
        eng::Log::Warning("No window (" + err + "): running headless.");
        return false;
    }
    code = app.Run(runtime);
    return true;
}

void GameLauncher::PrintSummary(long long frames) {
    std::printf("Headless run: %lld frames, %.2f s simulated, %d scene(s) loaded", frames, eng::Time::time(),
                eng::SceneManager::sceneCount());
    for (int i = 0; i < eng::SceneManager::sceneCount(); ++i)
        std::printf("%s%s", i == 0 ? " (" : ", ", eng::SceneManager::GetSceneAt(i)->name().c_str());
    // The bracket is closed only if the loop opened one, so a run with no scenes prints neither.
    // Exceptions count as errors.
    std::printf("%s, %lld event(s) raised, %d warning(s), %d error(s).\n", eng::SceneManager::sceneCount() ? ")" : "",
                eng::EventTrace::Count(), eng::Log::Count(eng::LogKind::Warning),
                eng::Log::Count(eng::LogKind::Error) + eng::Log::Count(eng::LogKind::Exception));
    const auto& names = eng::EventTrace::FirstNames();
    if (names.empty()) return;
    std::printf("Events in order:");
    for (size_t i = 0; i < names.size(); ++i) std::printf("%s %s", i ? "," : "", names[i].c_str());
    // The dots show that more events were raised than names are listed.
    std::printf("%s\n", eng::EventTrace::Count() > static_cast<long long>(names.size()) ? ", ..." : "");
}
