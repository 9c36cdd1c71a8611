// Costs of the game's spine: a singleton lookup once registered against a scene search, an
// event raise against its listener calls, the short number text, and one save of the record.
// Read them as ratios within one run.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/EventManager.h"
#include "core/PrettyValue.h"
#include "data/PlayerData.h"
#include "flow/TutorialManager.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

using namespace Vantorix::Managers;

namespace {
eng::RuntimeOptions SpineOptions() {
    eng::Log::SetQuiet(true);
    eng::RuntimeOptions o;
    o.assetsDir = GAME_ASSETS_DIR;
    return o;
}

// A scene of 200 objects with the singleton last, so a search walks them all.
void FillScene() {
    for (int i = 0; i < 200; ++i) eng::GameObject::Create("Filler");
    eng::GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
}

void BM_SingletonInstance(benchmark::State& state) {
    eng::Runtime rt(SpineOptions());
    FillScene();
    for (auto _ : state) benchmark::DoNotOptimize(TutorialManager::Instance());
}
BENCHMARK(BM_SingletonInstance);

void BM_SceneSearchBaseline(benchmark::State& state) {
    eng::Runtime rt(SpineOptions());
    FillScene();
    for (auto _ : state) benchmark::DoNotOptimize(eng::FindObjectOfType<TutorialManager>());
}
BENCHMARK(BM_SceneSearchBaseline);

void BM_TriggerEvent(benchmark::State& state) {
    eng::Runtime rt(SpineOptions());
    eng::GameObject::Create("Bus")->AddComponent<EventManager>();
    long calls = 0;
    for (int i = 0; i < state.range(0); ++i)
        EventManager::StartListening("PlayStart", EventListener(&calls, std::to_string(i), [&calls](const EventParams*) { ++calls; }));
    const EventParams params{{"levelindex", 3}};
    for (auto _ : state) EventManager::TriggerEvent("PlayStart", params);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_TriggerEvent)->Arg(1)->Arg(16);

void BM_PrettyValue(benchmark::State& state) {
    int64_t n = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Vantorix::Core::Data::PrettyValue::Format(n));
        n = n * 7 % 1000000007;
    }
}
BENCHMARK(BM_PrettyValue);

void BM_SaveData(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "game-bench-save";
    std::filesystem::create_directories(dir);
    eng::Application::SetPersistentDataPath(dir.string());
    eng::Runtime rt(SpineOptions());
    Vantorix::Data::Local::PlayerData::Instance();
    for (auto _ : state) benchmark::DoNotOptimize(Vantorix::Data::Local::PlayerData::SaveData());
    eng::Application::SetPersistentDataPath("");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveData);
} // namespace
