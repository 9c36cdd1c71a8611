// 40 ropes of 20 elements, each pinned at the top and swinging, stepped at the physics rate.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "platform/rope/Rope.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

namespace {

using namespace eng;

// Calls Simulate on the ropes directly instead of running frames of the runtime, so the loop times
// rope stepping alone. The ropes keep their state between iterations, so later ones continue the
// same swing.
void BM_Rope40x20Step(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() / "bench_rope_assets").string();
    std::filesystem::create_directories(dir);
    RuntimeOptions opt;
    opt.assetsDir = dir;
    auto rt = std::make_unique<Runtime>(opt);
    std::vector<Rope*> ropes;
    for (int i = 0; i < 40; ++i) {
        GameObject* go = GameObject::Create("Rope");
        go->transform()->position({static_cast<float>(i), 5, 0});
        auto* r = go->AddComponent<Rope>();
        r->m_ElementCount = 20;
        r->m_End = {2, -1, 0}; // starts sideways so it swings
        r->Build();
        auto* pin = go->AddComponent<RopeAttachment>();
        pin->m_Particle = 0;
        ropes.push_back(r);
    }
    for (auto _ : state) {
        // One iteration steps all 40 ropes, 800 elements in total, so the reported time divided by
        // 40 is the mean cost per rope.
        for (Rope* r : ropes) r->Simulate(0.02f);
    }
    rt.reset();
}
BENCHMARK(BM_Rope40x20Step)->Unit(benchmark::kMicrosecond);

} // namespace
