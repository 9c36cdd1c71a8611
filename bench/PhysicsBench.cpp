// A physics step of a dense level with projectiles in flight: static trigger boxes and trigger
// spheres moved along +z by a physics-step hook, entered notifications counted. The argument N
// scales the boxes, the spheres and the track length together, so the density stays the same.
// The floor grid below does the same work the plainest way a grid can, on the same scene; the
// engine's step is read against it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Time.h"

namespace {

using namespace eng;

constexpr int kBoxes = 2000;
constexpr int kSpheres = 500;
constexpr float kTrack = 400.0f;
constexpr float kHalfWidth = 5.0f;
constexpr float kSpeed = 20.0f;
constexpr float kStep = 0.02f;
constexpr float kRadius = 0.2f;
constexpr glm::vec3 kBoxSize{2, 2, 0.5f};

struct Mover : Component {
    static inline float track = kTrack;
    void OnPhysicsStep() override {
        glm::vec3 p = transform()->position();
        p.z += kSpeed * Time::deltaTime();
        if (p.z > track) p.z -= track;
        transform()->position(p);
    }
};

struct EnterCounter : Component {
    static inline long long count = 0;
    void OnTriggerEntered(Collider&) override { ++count; }
};

struct DenseScene {
    std::unique_ptr<Runtime> rt;
    std::vector<glm::vec3> boxes, spheres;
};

DenseScene MakeDenseScene(int n) {
    const std::string dir = (std::filesystem::temp_directory_path() / "bench_physics_assets").string();
    std::filesystem::create_directories(dir);
    RuntimeOptions opt;
    opt.assetsDir = dir;
    opt.fixedDeltaTime = kStep;
    opt.seed = 7;
    DenseScene s;
    s.rt = std::make_unique<Runtime>(opt);
    const float track = kTrack * float(n);
    Mover::track = track;
    for (int i = 0; i < kBoxes * n; ++i) {
        GameObject* go = GameObject::Create("Box");
        const glm::vec3 p{Random::Range(-kHalfWidth, kHalfWidth), 1.0f, Random::Range(0.0f, track)};
        go->transform()->position(p);
        auto* b = go->AddComponent<BoxCollider>();
        b->size(kBoxSize);
        b->isTrigger(true);
        go->AddComponent<EnterCounter>();
        s.boxes.push_back(p);
    }
    for (int i = 0; i < kSpheres * n; ++i) {
        GameObject* go = GameObject::Create("Shot");
        const glm::vec3 p{Random::Range(-kHalfWidth, kHalfWidth), 1.0f, Random::Range(0.0f, track)};
        go->transform()->position(p);
        auto* c = go->AddComponent<SphereCollider>();
        c->radius(kRadius);
        c->isTrigger(true);
        go->AddComponent<Mover>();
        go->AddComponent<EnterCounter>();
        s.spheres.push_back(p);
    }
    s.rt->Frame(0.0f); // first-frame hooks, so the movers run from the first step
    return s;
}

// The reference: a uniform grid over x and z with cells the size of a box's footprint. Boxes are binned once
// by their centre; spheres are binned every step, and each looks at the 3 x 3 cells around its own.
// Pairs are keyed by the sphere first, so each sphere's few pairs sorted make the whole list sorted;
// the entered ones are those of this step's list missing from the last step's.
class FloorGrid {
public:
    FloorGrid(const std::vector<glm::vec3>& boxes, const std::vector<glm::vec3>& spheres, float track)
        : m_Spheres(spheres), m_Boxes(boxes), m_Track(track) {
        m_Cols = int(std::ceil(2 * (kHalfWidth + kBoxSize.x) / kBoxSize.x)) + 1;
        m_Rows = int(std::ceil((track + 2 * kBoxSize.z) / kBoxSize.z)) + 1;
        // The box as the engine measures it: a core rounded by its margin.
        const glm::vec3 he = kBoxSize * 0.5f;
        m_Margin = std::min(0.04f, std::min({he.x, he.y, he.z}) * 0.5f);
        m_Core = he - m_Margin;
        m_BoxStart.assign(size_t(m_Cols) * m_Rows + 1, 0);
        for (const glm::vec3& b : boxes) ++m_BoxStart[Cell(b) + 1];
        for (size_t i = 1; i < m_BoxStart.size(); ++i) m_BoxStart[i] += m_BoxStart[i - 1];
        std::vector<int> fill(m_BoxStart.begin(), m_BoxStart.end() - 1);
        m_BoxInCell.resize(boxes.size());
        m_BoxPos.resize(boxes.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            const int k = fill[Cell(boxes[i])]++;
            m_BoxInCell[k] = int(i);
            m_BoxPos[k] = boxes[i];
        }
        m_SphereStart.assign(m_BoxStart.size(), 0);
        m_SphereInCell.resize(spheres.size());
        m_SpherePos.resize(spheres.size());
        m_Fill.resize(m_BoxStart.size());
        m_Now.reserve(spheres.size() * 64);
        m_Last.reserve(spheres.size() * 64);
    }

    // One step: move, bin, test, diff. Returns the pairs that began.
    long long Step() {
        const float dz = kSpeed * kStep;
        for (glm::vec3& p : m_Spheres) {
            p.z += dz;
            if (p.z > m_Track) p.z -= m_Track;
        }
        std::fill(m_SphereStart.begin(), m_SphereStart.end(), 0);
        for (const glm::vec3& p : m_Spheres) ++m_SphereStart[Cell(p) + 1];
        for (size_t i = 1; i < m_SphereStart.size(); ++i) m_SphereStart[i] += m_SphereStart[i - 1];
        std::copy(m_SphereStart.begin(), m_SphereStart.end() - 1, m_Fill.begin());
        for (size_t i = 0; i < m_Spheres.size(); ++i) {
            const int k = m_Fill[Cell(m_Spheres[i])]++;
            m_SphereInCell[k] = int(i);
            m_SpherePos[k] = m_Spheres[i];
        }
        std::swap(m_Now, m_Last);
        m_Now.clear();
        const uint64_t others = uint64_t(m_Spheres.size() + m_Boxes.size());
        const float reach = kRadius + m_Margin;
        const float nearly = reach * reach * 1.001f; // cheap rejection before the engine's exact test
        static_assert(kRadius * 2 < kBoxSize.z && kRadius + kBoxSize.z / 2 < kBoxSize.z && kRadius + kBoxSize.x / 2 < kBoxSize.x);
        for (size_t i = 0; i < m_Spheres.size(); ++i) {
            const glm::vec3 p = m_Spheres[i];
            const size_t first = m_Now.size();
            const int cx = Col(p.x), cz = Row(p.z);
            for (int z = std::max(cz - 1, 0); z <= std::min(cz + 1, m_Rows - 1); ++z)
                for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, m_Cols - 1); ++x) {
                    const int c = z * m_Cols + x;
                    for (int k = m_BoxStart[c]; k < m_BoxStart[c + 1]; ++k) {
                        const glm::vec3 d = glm::abs(p - m_BoxPos[k]);
                        const glm::vec3 out = glm::max(d - m_Core, glm::vec3(0));
                        const float d2 = glm::dot(out, out);
                        if (d2 <= nearly && (d2 <= 1.1920929e-07f || std::sqrt(d2) - reach <= 0))
                            m_Now.push_back(i * others + m_Spheres.size() + uint64_t(m_BoxInCell[k]));
                    }
                    for (int k = m_SphereStart[c]; k < m_SphereStart[c + 1]; ++k) {
                        const int j = m_SphereInCell[k];
                        if (j <= int(i)) continue;
                        if (glm::length(p - m_SpherePos[k]) - 2 * kRadius <= 0) m_Now.push_back(i * others + uint64_t(j));
                    }
                }
            std::sort(m_Now.begin() + long(first), m_Now.end());
        }
        long long entered = 0;
        auto last = m_Last.begin();
        for (const uint64_t key : m_Now) {
            while (last != m_Last.end() && *last < key) ++last;
            if (last == m_Last.end() || *last != key) ++entered;
        }
        return entered;
    }

private:
    // Cells the size of a box: a sphere reaches no box whose centre is beyond the next cell.
    int Col(float x) const { return std::clamp(int((x + kHalfWidth + kBoxSize.x) / kBoxSize.x), 0, m_Cols - 1); }
    int Row(float z) const { return std::clamp(int((z + kBoxSize.z) / kBoxSize.z), 0, m_Rows - 1); }
    int Cell(const glm::vec3& p) const { return Row(p.z) * m_Cols + Col(p.x); }

    std::vector<glm::vec3> m_Spheres, m_Boxes;
    float m_Track;
    int m_Cols = 0, m_Rows = 0;
    float m_Margin = 0;
    glm::vec3 m_Core{0};
    std::vector<int> m_BoxStart, m_BoxInCell, m_SphereStart, m_SphereInCell, m_Fill;
    std::vector<glm::vec3> m_BoxPos, m_SpherePos;
    std::vector<uint64_t> m_Now, m_Last;
};

void SetPerStep(benchmark::State& state, long long steps) {
    // Seconds per step (shown with a unit prefix, e.g. 450u = 450 microseconds).
    state.counters["per_step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PhysicsStepDenseTriggers(benchmark::State& state) {
    const int n = int(state.range(0));
    DenseScene scene = MakeDenseScene(n);
    // The floor must count what the engine counts on the same scene, step by step: checked here
    // over the first steps (after the first, where the engine also meets the boxes' own pairs).
    FloorGrid floor(scene.boxes, scene.spheres, kTrack * float(n));
    scene.rt->Frame(kStep);
    floor.Step();
    for (int i = 0; i < 50; ++i) {
        EnterCounter::count = 0;
        scene.rt->Frame(kStep);
        const long long want = floor.Step() * 2;
        if (EnterCounter::count != want) {
            state.SkipWithError(("step " + std::to_string(i + 2) + ": the engine heard " + std::to_string(EnterCounter::count) +
                                 " entries, the floor grid counts " + std::to_string(want))
                                    .c_str());
            return;
        }
    }
    EnterCounter::count = 0;
    long long steps = 0;
    for (auto _ : state) {
        // One frame of exactly one fixed step: the movers' hooks, the world step, the notifications.
        for (int i = 0; i < 600; ++i) scene.rt->Frame(kStep);
        steps += 600;
    }
    // Deliveries: both objects of a pair hear of it, so this is twice the pairs that began.
    state.counters["entered_per_step"] = benchmark::Counter(static_cast<double>(EnterCounter::count) / double(steps));
    SetPerStep(state, steps);
}
BENCHMARK(BM_PhysicsStepDenseTriggers)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DenseTriggerFloorGrid(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<glm::vec3> boxes, spheres;
    {
        DenseScene scene = MakeDenseScene(n);
        boxes = scene.boxes;
        spheres = scene.spheres;
    }
    FloorGrid floor(boxes, spheres, kTrack * float(n));
    floor.Step();
    long long entered = 0, steps = 0;
    for (auto _ : state) {
        for (int i = 0; i < 600; ++i) entered += floor.Step();
        steps += 600;
    }
    state.counters["entered_per_step"] = benchmark::Counter(2.0 * double(entered) / double(steps));
    SetPerStep(state, steps);
}
BENCHMARK(BM_DenseTriggerFloorGrid)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PhysicsTeardown(benchmark::State& state) {
    const int n = int(state.range(0));
    long long teardowns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DenseScene scene = MakeDenseScene(n);
        scene.rt->RunFrames(10, kStep); // pairs found, so there is a pair list to take apart
        state.ResumeTiming();
        scene.rt.reset();
        ++teardowns;
    }
    state.counters["per_teardown"] = benchmark::Counter(double(teardowns), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsTeardown)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
