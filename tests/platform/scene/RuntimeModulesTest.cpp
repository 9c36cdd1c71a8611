#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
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

} // namespace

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
