// Costs of the engine core: frame hooks, routine resumes, instantiation and scene loading.
// Read the per-item counters as ratios against the empty-frame baseline of the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/serialize/TypeRegistry.h"

using namespace eng;

namespace {

// OnFrame is empty, so a frame over many of these costs only what the engine spends reaching the
// hook. The fields give scene and template loading something to fill in, including an object
// reference.
class EmptyHook : public Component {
public:
    int m_A = 0;
    float m_B = 0;
    Ref<GameObject> m_C;
    template <class V>
    void Fields(V& v) {
        v("m_A", m_A);
        v("m_B", m_B);
        v("m_C", m_C);
    }
    void OnFrame() override {}
};

class Waiter : public Component {
public:
    // Never finishes, so each routine started from it is still waiting to be resumed on every
    // later frame.
    Routine DoWaitForever() {
        for (;;) co_await WaitForNextFrame();
    }
};

// Folders left by an earlier run are reused, and the benchmarks that need a file in them write it
// again before building their Runtime.
std::string ScratchAssets() {
    auto dir = std::filesystem::temp_directory_path() / "game-bench-assets";
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "templates");
    std::filesystem::create_directories(dir / "Resources");
    return dir.string();
}

RuntimeOptions Options() {
    Log::SetQuiet(true);
    RuntimeOptions o;
    o.assetsDir = ScratchAssets();
    return o;
}

void BM_EmptyFrame(benchmark::State& state) {
    Runtime rt(Options());
    for (auto _ : state) rt.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameHooks10k(benchmark::State& state) {
    Runtime rt(Options());
    for (int i = 0; i < 10000; ++i) GameObject::Create("C")->AddComponent<EmptyHook>();
    // One frame runs before timing starts, so work done only on a component's first frame stays
    // out of the figure.
    rt.Frame(1.0f / 60.0f);
    for (auto _ : state) rt.Frame(1.0f / 60.0f);
    // The rate is items per second and the inversion turns it into seconds per item. For example,
    // 100 iterations in 0.01 s are 1,000,000 hook calls, shown as 10 ns each.
    state.counters["per_component"] =
        benchmark::Counter(10000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameHooks10k);

void BM_RoutineResume10k(benchmark::State& state) {
    Runtime rt(Options());
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    for (int i = 0; i < 10000; ++i) w->StartRoutine(w->DoWaitForever());
    rt.Frame(1.0f / 60.0f);
    for (auto _ : state) rt.Frame(1.0f / 60.0f);
    state.counters["per_routine"] =
        benchmark::Counter(10000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume10k);

void BM_Instantiate10Objects3Components(benchmark::State& state) {
    RuntimeOptions o = Options();
    std::string text = R"({"objects": [)";
    // Object 0 is the root and objects 1 to 9 are its children. The first component of each points
    // m_C at object 0, so references are part of the template too.
    for (int i = 0; i < 10; ++i) {
        if (i) text += ",";
        text +=
            R"({"id": )" + std::to_string(i) + (i ? R"(, "parent": 0)" : "") +
            R"(, "components": [{"type": "BenchHook", "fields": {"m_C": {"object": 0}}}, {"type": "BenchHook"}, {"type": "BenchHook"}]})";
    }
    text += "]}";
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the Runtime and GetTemplate come to it.
    std::ofstream(o.assetsDir + "/templates/Bench10.template.json") << text;
    Runtime rt(o);
    GameObject* proto = SceneManager::GetTemplate("Bench10");
    std::vector<GameObject*> made;
    made.reserve(100000);
    for (auto _ : state) {
        made.push_back(Instantiate(proto));
        // Copies are destroyed in batches of 1000 with the clock stopped, which keeps destruction
        // out of the figure and holds the scene to at most 10,000 copied objects.
        if (made.size() == 1000) {
            state.PauseTiming();
            for (GameObject* g : made) rt.DestroyNow(g);
            made.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Instantiate10Objects3Components);

void BM_LoadScene5000Objects(benchmark::State& state) {
    RuntimeOptions o = Options();
    std::string text = R"({"objects": [)";
    for (int i = 0; i < 5000; ++i) {
        if (i) text += ",";
        text += R"({"id": )" + std::to_string(i) + R"(, "name": "Block )" + std::to_string(i) + R"(", "position": [)" +
                std::to_string(i % 7) + ", 0, " + std::to_string(i) + R"(], "components": [{"type": "BenchHook", "fields": {"m_A": )" +
                std::to_string(i) + R"(, "m_B": 1.5}}]})";
    }
    text += "]}";
    std::ofstream(o.assetsDir + "/scenes/Bench5000.scene.json") << text;
    Runtime rt(o);
    for (auto _ : state) {
        std::string err;
        if (!SceneManager::LoadScene("Bench5000", LoadSceneMode::Additive, &err)) state.SkipWithError(err.c_str());
        // Only the load is timed; the unload and the frame after it run with the clock stopped,
        // before the same scene is loaded again.
        state.PauseTiming();
        SceneManager::UnloadSceneAsync("Bench5000");
        rt.Frame(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene5000Objects)->Unit(benchmark::kMillisecond);

} // namespace

// The name must match the "type" strings in the JSON built above, which is how those files refer
// to EmptyHook.
ENG_REGISTER_TYPE(EmptyHook, "BenchHook");

BENCHMARK_MAIN();
