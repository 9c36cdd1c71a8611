// Whole levels played by the bot headless, from the tap that starts one to the tap-to-play of the
// next, with everything on: enemies, ropes, items, the merge phase, the exit figure, the bonus
// stretch and the reward screen. Counters are per processor second; the boot and the level's
// set-up before its tap are not timed. The label names the scene that was played.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "LevelBuilder.h"
#include "LevelSession.h"
#include "platform/base/Log.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLevelIndex = 4; // Level05

// Plays one level per iteration; returns the frames timed, or -1 after reporting an error.
long long PlayLevels(benchmark::State& state, const std::string& assets, const std::string& report, int lengthFactor = 1) {
    eng::Log::SetQuiet(true);
    const fs::path tmp = fs::temp_directory_path();
    long long frames = 0;
    std::string played;
    for (auto _ : state) {
        state.PauseTiming();
        benchsupport::LevelSessionOptions o;
        o.assetsDir = assets;
        o.dataDir = (tmp / "bench-whole-level").string();
        o.levelIndex = kLevelIndex;
        o.frameLimit *= lengthFactor;
        if (!report.empty()) o.reportFile = (tmp / report).string();
        {
            benchsupport::LevelSession session(o);
            std::string err;
            if (!session.RunToPlayStart(&err)) {
                state.SkipWithError(err.c_str());
                return -1;
            }
            played = session.scenePlayed();
            state.ResumeTiming();
            int timed = 0;
            while (timed < o.frameLimit && session.PlayFrame()) ++timed;
            state.PauseTiming();
            frames += timed;
            if (!session.reachedNextLevel()) {
                state.SkipWithError("the level did not reach the next level's tap-to-play");
                return -1;
            }
        }
        state.ResumeTiming();
    }
    state.SetLabel(played);
    state.counters["frames_per_level"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    return frames;
}

void BM_WholeLevelAutoplay(benchmark::State& state) {
    const long long frames = PlayLevels(state, GAME_ASSETS_DIR, "");
    if (frames >= 0) state.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeLevelAutoplay)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_WholeLevelAutoplayReport(benchmark::State& state) {
    const long long frames = PlayLevels(state, GAME_ASSETS_DIR, "bench-whole-level-report.json");
    if (frames >= 0) state.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeLevelAutoplayReport)->Iterations(5)->Unit(benchmark::kMillisecond);

// A copy of the assets whose Level05 is N times as long, with N times its groups on N times its
// spots: the same density of objects, built by the level builder.
std::string ScaledLevel05(int n, std::string* error) {
    const fs::path dir = fs::temp_directory_path() / ("bench-level05-x" + std::to_string(n));
    fs::remove_all(dir);
    fs::copy(GAME_ASSETS_DIR, dir, fs::copy_options::recursive);
    const fs::path descFile = dir / "levels" / "Level05.level.json";
    nlohmann::ordered_json desc = nlohmann::ordered_json::parse(std::ifstream(descFile));
    auto& g = desc["generator"];
    const int start = g["m_ObjectSpawnStartSpot"].get<int>();
    const int spawnSpots = g["m_ObjectSpawnEndSpot"].get<int>() - start;
    for (const char* key : {"m_LevelLength", "m_TotalObjectSpot", "m_TotalEnvironmentSpot"}) g[key] = g[key].get<int>() * n;
    g["m_ObjectSpawnEndSpot"] = start + spawnSpots * n;
    std::ofstream(descFile) << desc.dump(2);
    const fs::path diffFile = dir / "Resources" / (g["m_LevelDifficulty"]["asset"].get<std::string>() + ".asset.json");
    nlohmann::ordered_json diff = nlohmann::ordered_json::parse(std::ifstream(diffFile));
    for (const char* key : {"m_OrderedGroup", "m_EasyGroups", "m_MediumGroups", "m_HardGroups"}) {
        auto& list = diff["fields"][key];
        const auto one = list;
        for (int i = 1; i < n; ++i)
            for (const auto& e : one) list.push_back(e);
    }
    std::ofstream(diffFile) << diff.dump(2);
    *error = levelbuilder::BuildLevel(dir.string(), "Level05", false);
    return dir.string();
}

void BM_LevelFrame(benchmark::State& state) {
    std::string err;
    const int n = int(state.range(0));
    const std::string assets = ScaledLevel05(n, &err);
    if (!err.empty()) {
        state.SkipWithError(err.c_str());
        return;
    }
    const long long frames = PlayLevels(state, assets, "", n);
    // Processor seconds per frame (shown with a unit prefix).
    if (frames >= 0)
        state.counters["per_frame"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelFrame)->Arg(1)->Arg(3)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
