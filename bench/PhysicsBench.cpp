// A physics step of a dense level with projectiles in flight: 2000 static trigger boxes and
// 500 trigger spheres moved along +z by a physics-step hook, entered notifications counted.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "platform/base/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Time.h"

namespace {

using namespace eng;

struct Mover : Component {
    void OnPhysicsStep() override {
        glm::vec3 p = transform()->position();
        p.z += 20.0f * Time::deltaTime();
        if (p.z > 400.0f) p.z -= 400.0f;
        transform()->position(p);
    }
};

struct EnterCounter : Component {
    static inline long long count = 0;
    void OnTriggerEntered(Collider&) override { ++count; }
};

void BM_PhysicsStepDenseTriggers(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() / "bench_physics_assets").string();
    std::filesystem::create_directories(dir);
    RuntimeOptions opt;
    opt.assetsDir = dir;
    opt.fixedDeltaTime = 0.02f;
    opt.seed = 7;
    auto rt = std::make_unique<Runtime>(opt);
    for (int i = 0; i < 2000; ++i) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->position({Random::Range(-5.0f, 5.0f), 1.0f, Random::Range(0.0f, 400.0f)});
        auto* b = go->AddComponent<BoxCollider>();
        b->size({2, 2, 0.5f});
        b->isTrigger(true);
        go->AddComponent<EnterCounter>();
    }
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("Shot");
        go->transform()->position({Random::Range(-5.0f, 5.0f), 1.0f, Random::Range(0.0f, 400.0f)});
        auto* s = go->AddComponent<SphereCollider>();
        s->radius(0.2f);
        s->isTrigger(true);
        go->AddComponent<Mover>();
        go->AddComponent<EnterCounter>();
    }
    rt->Frame(0.0f); // first-frame hooks, so the movers run from the first step
    EnterCounter::count = 0;
    long long steps = 0;
    for (auto _ : state) {
        // One frame of exactly one fixed step: the movers' hooks, the world step, the notifications.
        for (int i = 0; i < 600; ++i) rt->Frame(0.02f);
        steps += 600;
    }
    // Deliveries: both objects of a pair hear of it, so this is twice the pairs that began.
    state.counters["entered_per_step"] = benchmark::Counter(static_cast<double>(EnterCounter::count) / steps);
    // Seconds per step (shown with a unit prefix, e.g. 450u = 450 microseconds).
    state.counters["per_step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    rt.reset();
}
BENCHMARK(BM_PhysicsStepDenseTriggers)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
