#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/InputModule.h"
#include "platform/input/Touch.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/pool/Pools.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "support/TestRuntime.h"

using namespace eng;
using testing_support::TestRuntime;

namespace {

// Writes the moments it ran at.
struct Recording : RuntimeModule {
    std::vector<std::string>* log;
    explicit Recording(std::vector<std::string>* l) : log(l) {}
    const char* moduleName() const override { return "recording"; }
    FramePhase phase() const override { return FramePhase::GameHooks; }
    void PollInput() override { log->push_back("input"); }
    void PhysicsStep(float) override { log->push_back("physics"); }
    void AfterFrame() override { log->push_back("after"); }
    void Render() override { log->push_back("render"); }
    void EndOfFrame() override { log->push_back("end"); }
    void ComponentDestroyed(Component&) override { log->push_back("destroyed"); }
    void Shutdown() override { log->push_back("shutdown"); }
};

// Adds a recording module the first time its moment comes, as a service made on first use does.
struct Maker : RuntimeModule {
    std::string at;
    std::vector<std::string>* log;
    bool made = false;
    Maker(std::string a, std::vector<std::string>* l) : at(std::move(a)), log(l) {}
    const char* moduleName() const override { return "maker"; }
    FramePhase phase() const override { return FramePhase::Input; }
    void Make(const char* moment) {
        if (made || at != moment) return;
        made = true;
        Runtime::Get().AddModule(std::make_unique<Recording>(log));
    }
    void PollInput() override { Make("input"); }
    void PhysicsStep(float) override { Make("physics"); }
    void AfterFrame() override { Make("after"); }
    void Render() override { Make("render"); }
    void EndOfFrame() override { Make("end"); }
    void ComponentDestroyed(Component&) override { Make("destroyed"); }
    void Shutdown() override { Make("shutdown"); }
};

struct Plain : Component {};

// Writes its name at every moment it runs at.
struct Phased : RuntimeModule {
    std::string name;
    FramePhase at;
    int rank;
    std::vector<std::string>* log;
    Phased(std::string n, FramePhase p, int r, std::vector<std::string>* l) : name(std::move(n)), at(p), rank(r), log(l) {}
    const char* moduleName() const override { return name.c_str(); }
    FramePhase phase() const override { return at; }
    int rankInPhase() const override { return rank; }
    void PollInput() override { log->push_back(name); }
    void AfterFrame() override { log->push_back(name); }
};

} // namespace

// The frame's order is the phase table's, whatever order the modules come in, the engine's own
// services made on first use among them.
TEST(RuntimeModules, ModulesRunInPhaseOrderWhateverTheOrderTheyAreAddedIn) {
    struct Spec {
        const char* name;
        FramePhase phase;
        int rank;
    };
    const std::vector<Spec> specs = {
        {"bot", FramePhase::Input, 2},       {"options", FramePhase::Input, 1},    {"clock", FramePhase::Time, 0},
        {"waits", FramePhase::Routines, 0},  {"tweens", FramePhase::Animation, 0}, {"report", FramePhase::GameHooks, 3},
        {"limit", FramePhase::GameHooks, 2}, {"hud", FramePhase::UI, 0},           {"draw", FramePhase::Render, 0},
    };
    const std::vector<std::string> expected = {"input",  "options", "bot",    "clock", "waits", "physics",
                                               "tweens", "limit",   "report", "hud",   "draw"};
    std::mt19937 shuffle(7);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        std::vector<int> order(specs.size() + 2);
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        std::shuffle(order.begin(), order.end(), shuffle);
        std::vector<std::string> log;
        TestRuntime t;
        for (int i : order) {
            if (i == static_cast<int>(specs.size())) InputModule::Get();
            else if (i == static_cast<int>(specs.size()) + 1) PhysicsWorld::Get();
            else t.rt().AddModule(std::make_unique<Phased>(specs[i].name, specs[i].phase, specs[i].rank, &log));
        }
        EXPECT_EQ(t.rt().moduleOrder(), expected);
        t.Frames(1, 0.02f);
        std::vector<std::string> mine;
        std::copy_if(expected.begin(), expected.end(), std::back_inserter(mine),
                     [](const std::string& n) { return n != "input" && n != "physics"; });
        std::vector<std::string> twice = mine;
        twice.insert(twice.end(), mine.begin(), mine.end());
        EXPECT_EQ(log, twice) << "polling input, then after the frame";
    }
}

// Equal places keep the order they were added in; one added during a walk takes its place in
// the table, not the end of the list.
TEST(RuntimeModules, EqualPlacesKeepTheirOrderAndLateComersTakeTheirPlace) {
    std::vector<std::string> log;
    TestRuntime t;
    t.rt().AddModule(std::make_unique<Phased>("second", FramePhase::UI, 0, &log));
    t.rt().AddModule(std::make_unique<Phased>("third", FramePhase::UI, 0, &log));
    struct EarlyMaker : Phased {
        using Phased::Phased;
        bool made = false;
        void AfterFrame() override {
            Phased::AfterFrame();
            if (!std::exchange(made, true)) Runtime::Get().AddModule(std::make_unique<Phased>("first", FramePhase::Input, 0, log));
        }
    };
    t.rt().AddModule(std::make_unique<EarlyMaker>("maker", FramePhase::Render, 0, &log));
    t.Frames(1, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "third", "maker", "second", "third", "maker"}));
    EXPECT_EQ(t.rt().moduleOrder(), (std::vector<std::string>{"first", "second", "third", "maker"}));
}

// A module added while the frame loop walks the module list joins from the next moment on and
// never from the one that added it.
TEST(RuntimeModules, ModuleAddedDuringAMomentStartsAfterIt) {
    struct Case {
        const char* at;
        std::vector<std::string> firstFrame; // what the new module saw in the frame it was made
    };
    const std::vector<Case> cases = {
        {"input", {"physics", "after", "render", "end"}},
        {"physics", {"after", "render", "end"}},
        {"after", {"render", "end"}},
        {"render", {"end"}},
        {"end", {}},
        {"destroyed", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        std::vector<std::string> log, after;
        {
            TestRuntime t;
            auto* maker = static_cast<Maker*>(t.rt().AddModule(std::make_unique<Maker>(c.at, &log)));
            // Walked after the maker, in the same moment: the list has grown under the walk.
            t.rt().AddModule(std::make_unique<Recording>(&after));
            if (std::string(c.at) == "destroyed") {
                GameObject* go = GameObject::Create("Target");
                go->AddComponent<Plain>();
                Object::Destroy(go); // at the end of the first frame
            }
            t.Frames(1, 0.02f);
            ASSERT_TRUE(maker->made);
            EXPECT_EQ(log, c.firstFrame);
            log.clear();
            t.Frames(1, 0.02f);
            EXPECT_EQ(log, (std::vector<std::string>{"input", "physics", "after", "render", "end"}));
            log.clear();
        }
        EXPECT_EQ(log, (std::vector<std::string>{"shutdown"}));
    }
}

TEST(RuntimeModules, ModuleAddedDuringShutdownIsFreed) {
    std::vector<std::string> log;
    {
        TestRuntime t;
        t.rt().AddModule(std::make_unique<Recording>(&log));
        t.rt().AddModule(std::make_unique<Maker>("shutdown", &log));
        t.Frames(1, 0.02f);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"input", "physics", "after", "render", "end", "shutdown"}))
        << "the one made during the shutdowns is freed without one";
}

namespace {

// Runs `then` once when its object first touches another, in 3D or on the canvas.
struct OnFirstTouch : Component {
    std::function<void()> then;
    void Fire() {
        if (auto f = std::move(then)) f();
        then = nullptr;
    }
    void OnTriggerEntered(Collider&) override { Fire(); }
    void OnTriggerEntered2D(Collider2D&) override { Fire(); }
};

GameObject* NewBox(const char* name, glm::vec3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->position(at);
    go->AddComponent<BoxCollider>()->isTrigger(true);
    return go;
}

} // namespace

// Services made on first use from inside another service's callback: the module list grows while
// the frame loop walks it. A second service is always made after the one whose callback runs,
// as in the game, so that the walk goes on past the growth.
TEST(RuntimeModules, ServiceMadeInsideAnotherServicesCallback) {
    enum Way { PoolFromTrigger, ColliderFromFingerDown, ColliderFrom2DTrigger };
    for (Way way : {PoolFromTrigger, ColliderFromFingerDown, ColliderFrom2DTrigger}) {
        SCOPED_TRACE(way);
        TestRuntime t;
        GameObject* shot = GameObject::Create("Shot");
        shot->SetActive(false);
        bool ran = false;
        GameObject* moving = nullptr;
        switch (way) {
        case PoolFromTrigger: {
            NewBox("Gate", {0, 0, 0});
            InputModule::Get();
            GameObject* ball = NewBox("Ball", {0, 0, -2});
            ball->AddComponent<Rigidbody>()->isKinematic(true);
            moving = ball;
            ball->AddComponent<OnFirstTouch>()->then = [&] {
                ran = true;
                Pools::Spawn(shot, {0, 0, 0});
            };
            break;
        }
        case ColliderFromFingerDown:
            Touch::AddFingerDown([&](Finger&) {
                if (ran) return;
                ran = true;
                NewBox("Tapped", {0, 0, 0});
            });
            InputModule::Get()->PushFingerDown(0, {10, 10});
            GameObject::Create("Card")->AddComponent<Collider2D>();
            break;
        case ColliderFrom2DTrigger: {
            GameObject::Create("Card")->AddComponent<Collider2D>();
            GameObject* other = GameObject::Create("Slot");
            other->AddComponent<Collider2D>();
            other->AddComponent<OnFirstTouch>()->then = [&] {
                ran = true;
                NewBox("Dropped", {0, 0, 0});
            };
            InputModule::Get();
            break;
        }
        }
        for (int i = 0; i < 5; ++i) {
            if (moving) moving->transform()->Translate({0, 0, 0.5f}, Space::World);
            t.Frames(1, 0.02f);
        }
        EXPECT_TRUE(ran);
        if (way == PoolFromTrigger) EXPECT_EQ(Pools::CountSpawned(shot), 1);
        else EXPECT_NE(PhysicsWorld::Find(), nullptr);
    }
}
