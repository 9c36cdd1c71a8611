// Costs of the presentation layer: pointer hit-testing, canvas layout, particles and the live
// lists the renderer walks. Read each figure against the baseline of the same run named in
// its comment.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIInput.h"

using namespace eng;

namespace {

RuntimeOptions PresentationOptions() {
    Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / "game-bench-presentation";
    for (const char* sub : {"scenes", "templates", "Resources"}) std::filesystem::create_directories(dir / sub);
    RuntimeOptions o;
    o.assetsDir = dir.string();
    return o;
}

// A canvas with a grid of `n` buttons, each with an icon child.
GameObject* ButtonGrid(int n) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    GameObject* grid = GameObject::Create("Grid", canvas->transform());
    auto* rt = grid->AddComponent<RectTransform>();
    rt->anchorMin({0, 0});
    rt->anchorMax({1, 1});
    rt->sizeDelta({0, 0});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->m_CellSize = {40, 40};
    for (int i = 0; i < n; ++i) {
        GameObject* b = GameObject::Create("B", grid->transform());
        b->AddComponent<RectTransform>();
        auto* img = b->AddComponent<Image>();
        b->AddComponent<Button>()->targetGraphic(img);
        GameObject* icon = GameObject::Create("Icon", b->transform());
        icon->AddComponent<RectTransform>()->sizeDelta({20, 20});
        icon->AddComponent<Image>();
    }
    Canvas::ForceUpdateCanvases();
    return canvas;
}

// Baseline for the UI figures: walking the widget tree once, which every hit test also does.
void BM_UIWalkGraphics(benchmark::State& state) {
    Runtime rt(PresentationOptions());
    GameObject* canvas = ButtonGrid(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(canvas->GetComponentsInChildren<Graphic>().size());
}
BENCHMARK(BM_UIWalkGraphics)->Arg(100)->Arg(1000);

// A full tap (down and up with hit tests and the click) on the first button, the last one
// tested in reverse draw order. Each tap lays the canvas out twice, so read it against two
// BM_CanvasLayout runs plus two BM_UIWalkGraphics walks of the same size.
void BM_UITap(benchmark::State& state) {
    Runtime rt(PresentationOptions());
    ButtonGrid(static_cast<int>(state.range(0)));
    int clicks = 0;
    for (auto _ : state) {
        UIInput::PointerDown(0, {20, 1900});
        UIInput::PointerUp(0, {20, 1900});
        ++clicks;
    }
    benchmark::DoNotOptimize(clicks);
    UIInput::Reset();
}
BENCHMARK(BM_UITap)->Arg(100)->Arg(1000);

// Sizing the canvas and placing every widget from its anchors; against BM_UIWalkGraphics.
void BM_CanvasLayout(benchmark::State& state) {
    Runtime rt(PresentationOptions());
    ButtonGrid(static_cast<int>(state.range(0)));
    for (auto _ : state) Canvas::ForceUpdateCanvases();
}
BENCHMARK(BM_CanvasLayout)->Arg(100)->Arg(1000);

// Baseline for the particles: the same motion as bare arithmetic on 1000 positions, without
// ages, removal or emission.
void BM_ParticlesBareMotion(benchmark::State& state) {
    std::vector<glm::vec3> pos(1000, glm::vec3(0.0f)), vel(1000, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 gravity(0.0f, -9.81f, 0.0f);
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i)
            for (size_t k = 0; k < pos.size(); ++k) {
                vel[k] += gravity * (1.0f / 60.0f);
                pos[k] += vel[k] * (1.0f / 60.0f);
            }
        benchmark::DoNotOptimize(pos.data());
    }
}
BENCHMARK(BM_ParticlesBareMotion);

// One second of a 1000-particle effect per iteration, in 60 steps; against BM_ParticlesBareMotion.
void BM_ParticlesSimulate(benchmark::State& state) {
    Runtime rt(PresentationOptions());
    auto* ps = GameObject::Create("P")->AddComponent<ParticleSystem>();
    ps->m_PlayOnEnable = false;
    ps->m_MaxParticles = 1000;
    ps->m_StartLifetime = 1e6f;
    ps->Play();
    ps->Emit(1000);
    for (auto _ : state)
        for (int i = 0; i < 60; ++i) ps->Simulate(1.0f / 60.0f);
    state.counters["particles"] = ps->particleCount();
}
BENCHMARK(BM_ParticlesSimulate);

// The renderer's list of live mesh renderers against a search of the scenes (the baseline).
void BM_RenderersBySceneSearch(benchmark::State& state) {
    Runtime rt(PresentationOptions());
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("R")->AddComponent<MeshRenderer>();
    for (auto _ : state) benchmark::DoNotOptimize(FindObjectsOfType<MeshRenderer>().size());
}
BENCHMARK(BM_RenderersBySceneSearch)->Arg(5000);

void BM_RenderersByLiveList(benchmark::State& state) {
    Runtime rt(PresentationOptions());
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("R")->AddComponent<MeshRenderer>();
    for (auto _ : state) benchmark::DoNotOptimize(MeshRenderer::Active().size());
}
BENCHMARK(BM_RenderersByLiveList)->Arg(5000);

} // namespace
