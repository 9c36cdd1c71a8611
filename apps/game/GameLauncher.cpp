#include "GameLauncher.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/EventTrace.h"
#include "platform/time/Runtime.h"
#include "platform/time/Time.h"

#ifndef GAME_ASSETS_DIR
#define GAME_ASSETS_DIR "assets"
#endif

namespace {
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
} // namespace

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
    if (!o.headless && !HasDisplay()) {
        eng::Log::Info("No display found: running headless.");
        o.headless = true;
    }
    if (!o.headless) {
        // The window backend is not part of this build yet.
        eng::Log::Info("The window backend is not available in this build: running headless.");
        o.headless = true;
    }
    return RunHeadless();
}

int GameLauncher::RunHeadless() {
    LaunchOptions& o = m_Options;
    const bool timed = o.frames || o.seconds;
    // An untimed headless run is a short demonstration of what the game does.
    if (!timed) o.seconds = 10.0;

    eng::Application::InstallSignalHandlers();
    eng::RuntimeOptions ro;
    ro.assetsDir = o.assetsDir;
    ro.seed = o.seed;
    int code = 0;
    {
        eng::Runtime runtime(ro);
        std::string err;
        if (!eng::Layers::LoadSettings(o.assetsDir + "/ProjectSettings.json", &err)) {
            std::fprintf(stderr, "game: %s\n", err.c_str());
            return 1;
        }
        if (!eng::SceneManager::LoadScene("LoaderScene", eng::LoadSceneMode::Single, &err)) {
            std::fprintf(stderr, "game: cannot start: %s\n", err.c_str());
            return 1;
        }
        const float dt = static_cast<float>(o.dt);
        const long long maxFrames = o.frames ? *o.frames : static_cast<long long>(*o.seconds / o.dt + 0.5);
        long long frame = 0;
        while (frame < maxFrames && !eng::Application::IsQuitRequested()) {
            runtime.Frame(dt);
            ++frame;
        }
        runtime.Quit();
        std::printf("Headless run: %lld frames, %.2f s simulated, %d scene(s) loaded", frame, eng::Time::time(),
                    eng::SceneManager::sceneCount());
        for (int i = 0; i < eng::SceneManager::sceneCount(); ++i)
            std::printf("%s%s", i == 0 ? " (" : ", ", eng::SceneManager::GetSceneAt(i)->name().c_str());
        std::printf("%s, %lld event(s) raised, %d warning(s), %d error(s).\n", eng::SceneManager::sceneCount() ? ")" : "",
                    eng::EventTrace::Count(), eng::Log::Count(eng::LogKind::Warning),
                    eng::Log::Count(eng::LogKind::Error) + eng::Log::Count(eng::LogKind::Exception));
    }
    eng::EventTrace::Close();
    eng::Log::CloseFile();
    return code;
}
