#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "support/TestRuntime.h"

using namespace eng;
using testing_support::TestRuntime;

namespace {

// Writes "<kind>:<other object>" for entries and lefts; a hook may run on entry.
struct Heard : Component {
    std::vector<std::string> log;
    std::function<void(Collider&)> onEnter;
    void OnTriggerEntered(Collider& c) override {
        log.push_back("enter:" + c.gameObject()->name());
        if (onEnter) onEnter(c);
    }
    void OnTriggerLeft(Collider& c) override { log.push_back("left:" + c.gameObject()->name()); }
};

// Hears only lefts: the entries and insides it does not handle must not silence them.
struct LeftOnly : Component {
    int lefts = 0;
    void OnTriggerLeft(Collider&) override { ++lefts; }
};

// Counts, per ordered pair of object names, entries less lefts; kept outside the objects so
// that it outlives them.
struct PairTally : Component {
    static inline std::map<std::string, int> open;
    static inline int entries = 0, lefts = 0;
    std::string Key(Collider& c) const { return gameObject()->name() + "/" + c.gameObject()->name(); }
    void OnTriggerEntered(Collider& c) override {
        ++entries;
        EXPECT_EQ(++open[Key(c)], 1) << Key(c);
    }
    void OnTriggerLeft(Collider& c) override {
        ++lefts;
        EXPECT_EQ(--open[Key(c)], 0) << Key(c); // never a second left
    }
};

using Lines = std::vector<std::string>;

struct MoveMark : ::testing::Test {
    TestRuntime t;
    GameObject* Gate(const char* name, glm::vec3 pos, glm::vec3 size = {2, 2, 2}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->position(pos);
        auto* b = go->AddComponent<BoxCollider>();
        b->size(size);
        b->isTrigger(true);
        return go;
    }
    GameObject* Ball(const char* name, glm::vec3 pos, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->position(pos);
        go->AddComponent<SphereCollider>()->radius(0.25f);
        return go;
    }
    void Step(int n = 1) { t.Frames(n, 0.02f); }
    static Lines Take(Heard* l) {
        Lines out;
        out.swap(l->log);
        return out;
    }
};

} // namespace

// Colliders below a transform follow it however it changes: moved, turned, scaled, or the
// collider's object put under another parent.
TEST_F(MoveMark, ParentsCarryTheCollidersBelowThem) {
    Heard* gate = Gate("Gate", {0, 0, 10})->AddComponent<Heard>();
    GameObject* holder = GameObject::Create("Holder");
    GameObject* arm = GameObject::Create("Arm", holder->transform());
    arm->transform()->localPosition({0, 0, 3});
    Ball("Ball", {0, 0, 0}, arm->transform())->transform()->localPosition({0, 0, 3}); // 6 along z from the holder
    Step(2);
    EXPECT_TRUE(gate->log.empty());

    holder->transform()->position({0, 0, 4}); // the ball now at z = 10
    Step();
    EXPECT_EQ(Take(gate), (Lines{"enter:Ball"}));
    // Turned half a circle about the holder's axis the ball lies behind it.
    holder->transform()->rotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    Step();
    EXPECT_EQ(Take(gate), (Lines{"left:Ball"}));
    holder->transform()->rotation(glm::quat(1, 0, 0, 0));
    holder->transform()->position({0, 0, -20});
    Step();
    // A parent scaled up takes the ball's place and size with it: 30 along z from z = -20.
    holder->transform()->localScale({5, 5, 5});
    Step();
    EXPECT_EQ(Take(gate), (Lines{"enter:Ball"}));

    // Put under a parent far away, keeping its local place, the ball goes with that parent.
    GameObject* far = GameObject::Create("Far");
    far->transform()->position({50, 0, 0});
    GameObject* ball = arm->transform()->GetChild(0)->gameObject();
    ball->transform()->SetParent(far->transform(), false);
    Step();
    EXPECT_EQ(Take(gate), (Lines{"left:Ball"}));
    // The old parents no longer carry it; the new one does.
    holder->transform()->localScale({1, 1, 1});
    holder->transform()->position({0, 0, 4});
    Step();
    EXPECT_TRUE(gate->log.empty());
    far->transform()->position({0, 0, 7});
    Step();
    EXPECT_EQ(Take(gate), (Lines{"enter:Ball"}));
}

// A handler moving colliders while the step is delivering: the step after places them.
TEST_F(MoveMark, CollidersMovedByHandlersDuringDeliveryAreSeenNextStep) {
    Heard* first = Gate("First", {0, 0, 0})->AddComponent<Heard>();
    Heard* second = Gate("Second", {0, 0, 40})->AddComponent<Heard>();
    GameObject* shot = Ball("Shot", {0, 0, -5});
    GameObject* other = Ball("Other", {20, 0, 0});
    // On entry the first gate throws the shot onto the second and pulls the other ball in.
    first->onEnter = [&](Collider& c) {
        if (c.gameObject() != shot) return;
        shot->transform()->position({0, 0, 40});
        other->transform()->position({0.5f, 0, 0});
    };
    Step();
    shot->transform()->position({0, 0, 0});
    Step();
    EXPECT_EQ(Take(first), (Lines{"enter:Shot"}));
    EXPECT_TRUE(second->log.empty());
    Step();
    EXPECT_EQ(Take(first), (Lines{"left:Shot", "enter:Other"}));
    EXPECT_EQ(Take(second), (Lines{"enter:Shot"}));
}

// A teleport in one step, a field written straight and then marked, a query right after a move,
// a place that is not finite and a second mark: each reaches the world as it should.
TEST_F(MoveMark, TeleportsFieldWritesQueriesAndBadPlaces) {
    Heard* gate = Gate("Gate", {0, 0, 100})->AddComponent<Heard>();
    GameObject* shot = Ball("Shot", {0, 0, -100});
    Step();
    shot->transform()->position({0, 0, 100});
    Step();
    shot->transform()->position({0, 0, -100});
    Step();
    EXPECT_EQ(Take(gate), (Lines{"enter:Shot", "left:Shot"}));

    shot->transform()->m_LocalPosition = {0, 0, 100};
    shot->transform()->MarkMoved();
    shot->transform()->MarkMoved();
    Step();
    EXPECT_EQ(Take(gate), (Lines{"enter:Shot"}));

    // A ray cast right after a move, before any step, meets the collider where it now is.
    shot->transform()->position({0, 0, 60});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 50}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, 9.75f, 1e-3f);
    EXPECT_EQ(hit.collider->gameObject(), shot);
    Step();
    EXPECT_EQ(Take(gate), (Lines{"left:Shot"}));

    // Not finite: the body keeps its last good place, then follows the next good one.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        shot->transform()->position({0, 0, bad});
        Step();
        EXPECT_TRUE(gate->log.empty());
        ASSERT_TRUE(Physics::Raycast({0, 0, 50}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
        EXPECT_NEAR(hit.distance, 9.75f, 1e-3f);
    }
    shot->transform()->position({0, 0, 100});
    Step();
    EXPECT_EQ(Take(gate), (Lines{"enter:Shot"}));
}

// Types that handle only some overlap messages hear those, however many others go by.
TEST_F(MoveMark, ComponentsHearTheMessagesTheyHandle) {
    GameObject* gate = Gate("Gate", {0, 0, 0});
    auto* lefts = gate->AddComponent<LeftOnly>();
    auto* log = gate->AddComponent<Heard>();
    GameObject* shot = Ball("Shot", {0, 0, 30});
    for (int i = 0; i < 2; ++i) {
        shot->transform()->position({0, 0, 0});
        Step(20);
        shot->transform()->position({0, 0, 30});
        Step();
    }
    EXPECT_EQ(lefts->lefts, 2);
    EXPECT_EQ(log->log, (Lines{"enter:Shot", "left:Shot", "enter:Shot", "left:Shot"}));
}

// A world taken apart in any order ends every pair once: the side that outlives the other hears
// its left (the side going is no longer active), and the world ends empty.
TEST_F(MoveMark, TeardownInAnyOrderEndsEveryPairOnce) {
    enum class Order { Made, Reversed, Interleaved, HoldersFirst };
    for (Order order : {Order::Made, Order::Reversed, Order::Interleaved, Order::HoldersFirst}) {
        SCOPED_TRACE(static_cast<int>(order));
        PairTally::open.clear();
        PairTally::entries = PairTally::lefts = 0;
        std::vector<GameObject*> gates, shots;
        GameObject* holder = GameObject::Create("Holder");
        for (int i = 0; i < 6; ++i) {
            gates.push_back(Gate(("Gate" + std::to_string(i)).c_str(), {0, 0, 3.0f * i}, {2, 2, 4}));
            gates.back()->AddComponent<PairTally>();
        }
        for (int i = 0; i < 12; ++i) {
            shots.push_back(Ball(("Shot" + std::to_string(i)).c_str(), {0.1f * i, 0, 1.5f * i}, i % 2 ? holder->transform() : nullptr));
            shots.back()->AddComponent<PairTally>();
        }
        // Shots that moved once meet the gates; two colliders that never moved never meet.
        holder->transform()->position({0, 0, 0.01f});
        for (size_t i = 0; i < shots.size(); i += 2) shots[i]->transform()->position(shots[i]->transform()->position());
        Step(2);
        PhysicsWorld* world = PhysicsWorld::Find();
        ASSERT_NE(world, nullptr);
        EXPECT_GE(world->overlapCount(), 10u);
        EXPECT_EQ(PairTally::entries, 2 * static_cast<int>(world->overlapCount()));
        std::vector<GameObject*> doomed;
        switch (order) {
        case Order::Made:
            doomed = gates;
            doomed.insert(doomed.end(), shots.begin(), shots.end());
            doomed.push_back(holder);
            break;
        case Order::Reversed:
            doomed.push_back(holder);
            for (size_t i = shots.size(); i-- > 0;)
                if (i % 2 == 0) doomed.push_back(shots[i]);
            doomed.insert(doomed.end(), gates.rbegin(), gates.rend());
            break;
        case Order::Interleaved:
            for (size_t i = 0; i < shots.size(); ++i) {
                doomed.push_back(shots[i]);
                if (i < gates.size()) doomed.push_back(gates[gates.size() - 1 - i]);
            }
            doomed.push_back(holder);
            break;
        case Order::HoldersFirst:
            doomed.push_back(holder);
            for (size_t i = 0; i < shots.size(); i += 2) doomed.push_back(shots[i]);
            doomed.insert(doomed.end(), gates.begin(), gates.end());
            break;
        }
        for (GameObject* g : doomed) t.rt().DestroyNow(g);
        EXPECT_EQ(world->overlapCount(), 0u);
        EXPECT_EQ(world->colliderCount(), 0u);
        EXPECT_EQ(PairTally::lefts * 2, PairTally::entries);
        for (const auto& [pair, n] : PairTally::open) EXPECT_TRUE(n == 0 || n == 1) << pair << " " << n;
        Step();
    }
}
