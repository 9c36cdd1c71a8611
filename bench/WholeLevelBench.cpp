// A whole level played by the bot headless, from the tap that starts it to the tap-to-play of
// the next level, with everything on: enemies, ropes, items, the merge phase, the exit figure,
// the bonus stretch and the reward screen. The counter frames_per_second is the simulated frames
// per second of processor time; the boot and the level's set-up before its tap are not timed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/EventManager.h"
#include "data/PlayerData.h"
#include "debug/AutoPlayer.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"

namespace {

constexpr int kLevelIndex = 4; // Level05
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameLimit = 60 * 300;

void BM_WholeLevelAutoplay(benchmark::State& state) {
    namespace fs = std::filesystem;
    using Vantorix::Managers::EventListener;
    using Vantorix::Managers::EventManager;
    eng::Log::SetQuiet(true);
    const fs::path data = fs::temp_directory_path() / "bench-whole-level";
    long long timedFrames = 0;
    bool completed = true;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(data);
        fs::create_directories(data);
        eng::Application::SetPersistentDataPath(data.string());
        {
            eng::RuntimeOptions o;
            o.assetsDir = GAME_ASSETS_DIR;
            o.seed = 5;
            eng::Runtime rt(o);
            rt.AddModule(std::make_unique<Vantorix::Debug::AutoPlayer>());
            eng::Layers::LoadSettings(std::string(GAME_ASSETS_DIR) + "/ProjectSettings.json", nullptr);
            std::string err;
            if (!eng::SceneManager::LoadScene("LoaderScene", eng::LoadSceneMode::Single, &err)) {
                state.SkipWithError(err.c_str());
                break;
            }
            if (auto* pd = Vantorix::Data::Local::PlayerData::Instance()) pd->m_Data->m_CurrentLevelIndex = kLevelIndex;
            int played = 0, nextWait = 0;
            const int receiver = 0;
            EventManager::StartListening("PlayStart",
                                         EventListener(&receiver, "bench", [&](const Vantorix::Managers::EventParams*) { ++played; }));
            EventManager::StartListening("WaitPlayerActStart",
                                         EventListener(&receiver, "bench", [&](const Vantorix::Managers::EventParams*) {
                                             if (played > 0) ++nextWait;
                                         }));
            int frames = 0;
            while (played == 0 && frames < kFrameLimit) {
                rt.RunFrames(1, kFrame);
                ++frames;
            }
            state.ResumeTiming();
            int timed = 0;
            while (nextWait == 0 && timed < kFrameLimit) {
                rt.RunFrames(1, kFrame);
                ++timed;
            }
            state.PauseTiming();
            timedFrames += timed;
            completed = completed && nextWait > 0;
            rt.Quit();
        }
        eng::Application::SetPersistentDataPath("");
        state.ResumeTiming();
    }
    if (!completed) state.SkipWithError("the level did not reach the next level's tap-to-play");
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(timedFrames), benchmark::Counter::kIsRate);
    state.counters["frames_per_level"] = benchmark::Counter(static_cast<double>(timedFrames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeLevelAutoplay)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
