#include "GameLauncher.h"

#include <cstdio>
#include <filesystem>

#include "debug/AutoPlayer.h"
#include "debug/DebugOptions.h"
#include "debug/LevelLimit.h"
#include "data/RemoteVariables.h"
#include "debug/RunReport.h"
#include "platform/app/WindowApp.h"
#include "platform/base/Application.h"
#include "platform/base/EventTrace.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

#ifndef GAME_ASSETS_DIR
#define GAME_ASSETS_DIR "assets"
#endif


int GameLauncher::Run() {
    LaunchOptions& o = m_Options;
    if (o.assetsDir.empty()) o.assetsDir = GAME_ASSETS_DIR;
    eng::Log::SetQuiet(o.quiet);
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
    if (!o.screenshot.empty()) {
        // Found out before the run, not after it when the picture is taken.
        std::string err;
        if (!eng::Files::CheckWritable(o.screenshot, &err)) {
            std::fprintf(stderr, "game: --screenshot %s: %s\n", o.screenshot.c_str(), err.c_str());
            return 1;
        }
    }
    if (!o.headless && !eng::WindowApp::DisplayAvailable()) {
        if (!o.screenshot.empty()) {
            std::fprintf(stderr, "game: --screenshot needs a display (none found; try xvfb-run)\n");
            return 1;
        }
        o.headless = true;
        if (o.noOptions) {
            // Nobody to watch a window: show what the game does by letting the bot play a while.
            o.autoplay = true;
            o.seconds = 40.0;
            eng::Log::Info("No display found: a 40-second headless run played by the bot.");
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
        eng::Runtime runtime(ro);
        runtime.AddModule(std::make_unique<Vantorix::Debug::DebugOptionsModule>(o.debugOptions));
        if (o.autoplay) runtime.AddModule(std::make_unique<Vantorix::Debug::AutoPlayer>(o.seed));
        // Before the report, which then sees the quit asked in the same frame.
        if (o.levels) runtime.AddModule(std::make_unique<Vantorix::Debug::LevelLimit>(*o.levels));
        if (!o.reportFile.empty()) runtime.AddModule(std::make_unique<Vantorix::Debug::RunReport>(o.reportFile));
        code = Boot(runtime);
        if (code == 0) {
            if (o.headless || !RunWindow(runtime, code)) RunHeadless(runtime);
            runtime.Quit();
        }
    }
    eng::EventTrace::Close();
    eng::Log::CloseFile();
    return code;
}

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
    if (!m_Options.inputScript.empty() && !eng::InputScript::Load(m_Options.inputScript, &err)) {
        std::fprintf(stderr, "game: %s\n", err.c_str());
        return 1;
    }
    return 0;
}

// As when the game starts with a level open beside the loader and the UI: the game manager keeps
// that scene's name and, in debug mode, replays it instead of walking the level list.
bool GameLauncher::LoadDebugLevel(std::string* err) {
    if (m_Options.level == "LoaderScene" || m_Options.level == "UIScene") {
        *err = "it is not a level scene";
        return false;
    }
    if (!eng::SceneManager::LoadScene("UIScene", eng::LoadSceneMode::Additive, err)) return false;
    if (!eng::SceneManager::LoadScene(m_Options.level, eng::LoadSceneMode::Additive, err)) return false;
    auto* remote = Vantorix::Data::Remote::RemoteVariables::Instance();
    if (!remote) {
        *err = "no RemoteVariables asset to switch debug mode on";
        return false;
    }
    remote->m_Parameters.m_IsDebug = true;
    return true;
}

void GameLauncher::RunHeadless(eng::Runtime& runtime) {
    LaunchOptions& o = m_Options;
    // An untimed headless run is a short demonstration of what the game does.
    const double seconds = o.seconds ? *o.seconds : 10.0;
    const long long maxFrames = o.frames ? *o.frames : static_cast<long long>(seconds / o.dt + 0.5);
    const float dt = static_cast<float>(o.dt);
    long long frame = 0;
    while (frame < maxFrames && !eng::Application::IsQuitRequested()) {
        runtime.Frame(dt);
        ++frame;
    }
    PrintSummary(frame);
}

bool GameLauncher::RunWindow(eng::Runtime& runtime, int& code) {
    LaunchOptions& o = m_Options;
    eng::WindowApp::Options wo;
    if (!o.screenshot.empty()) {
        wo.screenshotPath = o.screenshot;
        wo.screenshotAt = *o.atSeconds;
        wo.fixedDt = o.dt;  // a screenshot at a simulated time shows the same picture every run
        wo.vsync = false;
    }
    if (o.frames) wo.maxFrames = *o.frames;
    if (o.seconds) wo.maxSeconds = *o.seconds;
    eng::WindowApp app(wo);
    std::string err;
    if (!app.Open(&err)) {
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
    std::printf("%s, %lld event(s) raised, %d warning(s), %d error(s).\n", eng::SceneManager::sceneCount() ? ")" : "",
                eng::EventTrace::Count(), eng::Log::Count(eng::LogKind::Warning),
                eng::Log::Count(eng::LogKind::Error) + eng::Log::Count(eng::LogKind::Exception));
    const auto& names = eng::EventTrace::FirstNames();
    if (names.empty()) return;
    std::printf("Events in order:");
    for (size_t i = 0; i < names.size(); ++i) std::printf("%s %s", i ? "," : "", names[i].c_str());
    std::printf("%s\n", eng::EventTrace::Count() > static_cast<long long>(names.size()) ? ", ..." : "");
}
