// Nearest-point query on a 200-point winding track.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/base/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/spline/Spline.h"

namespace {

using namespace eng;

void BM_SplineNearestPoint200(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() / "bench_spline_assets").string();
    std::filesystem::create_directories(dir);
    RuntimeOptions opt;
    opt.assetsDir = dir;
    auto rt = std::make_unique<Runtime>(opt);
    auto* s = GameObject::Create("Track")->AddComponent<Spline>();
    std::vector<SplinePoint> pts;
    // Points lie 5 apart in z, so the last is at 199 * 5 = 995, the upper end of the query range
    // below; x repeats about every 42 points, which gives nearly five windings.
    for (int i = 0; i < 200; ++i) pts.push_back({{8.0f * std::sin(i * 0.15f), 0.5f * std::sin(i * 0.05f), i * 5.0f}, {0, 1, 0}});
    s->SetPoints(pts);
    s->CalculateLength();
    std::vector<glm::vec3> queries;
    // The fixed seed is set before the first draw so that runs query the same positions and their
    // timings compare.
    Random::Seed(3);
    for (int i = 0; i < 1024; ++i)
        queries.push_back({Random::Range(-12.0f, 12.0f), Random::Range(-2.0f, 2.0f), Random::Range(0.0f, 995.0f)});
    size_t k = 0;
    for (auto _ : state) {
        // The mask wraps k from 1023 back to 0, which needs the query count to stay a power of
        // two; DoNotOptimize keeps the unused result from being compiled away.
        benchmark::DoNotOptimize(s->Project(queries[k++ & 1023]));
    }
    rt.reset();
}
BENCHMARK(BM_SplineNearestPoint200)->Unit(benchmark::kMicrosecond);

} // namespace
