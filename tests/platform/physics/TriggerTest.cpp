#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "support/TestRuntime.h"

using namespace eng;
using testing_support::TestRuntime;

namespace {

// Writes every notification it gets as "<kind>:<other object>".
struct Recorder : Component {
    std::vector<std::string> log;
    void OnTriggerEntered(Collider& c) override { log.push_back("enter:" + c.gameObject()->name()); }
    void OnTriggerInside(Collider&) override { ++inside; }
    void OnTriggerLeft(Collider& c) override { log.push_back("left:" + c.gameObject()->name()); }
    void OnContactBegan(const Contact& c) override { log.push_back("began:" + c.gameObject()->name()); }
    void OnContactEnded(const Contact& c) override { log.push_back("ended:" + c.gameObject()->name()); }
    void OnTriggerEntered2D(Collider2D& c) override { log.push_back("enter2d:" + c.gameObject()->name()); }
    int inside = 0;
};

struct PhysicsFixture : ::testing::Test {
    TestRuntime t;
    void TearDown() override { Physics::ResetLayerCollisions(); }

    GameObject* Box(const char* name, glm::vec3 pos, glm::vec3 size, bool trigger) {
        GameObject* go = GameObject::Create(name);
        go->transform()->position(pos);
        auto* b = go->AddComponent<BoxCollider>();
        b->size(size);
        b->isTrigger(trigger);
        return go;
    }
    GameObject* Ball(const char* name, glm::vec3 pos, float r, bool kinematicBody) {
        GameObject* go = GameObject::Create(name);
        go->transform()->position(pos);
        go->AddComponent<SphereCollider>()->radius(r);
        if (kinematicBody) go->AddComponent<Rigidbody>()->isKinematic(true);
        return go;
    }
    void Step(int n = 1) { t.Frames(n, 0.02f); }
};

} // namespace

// A sphere moved by its transform through a trigger box, with and without a kinematic body.
TEST_F(PhysicsFixture, MovedSphereEntersAndLeavesATriggerOnce) {
    for (bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic ? "kinematic body" : "no body");
        GameObject* box = Box("Gate", {0, 0, 5}, {2, 2, 0.5f}, true);
        GameObject* ball = Ball("Shot", {0, 0, 0}, 0.2f, kinematic);
        auto* boxRec = box->AddComponent<Recorder>();
        auto* ballRec = ball->AddComponent<Recorder>();
        for (int i = 0; i < 50; ++i) {
            ball->transform()->Translate({0, 0, 0.2f}, Space::World);
            Step();
        }
        EXPECT_EQ(boxRec->log, (std::vector<std::string>{"enter:Shot", "left:Shot"}));
        EXPECT_EQ(ballRec->log, (std::vector<std::string>{"enter:Gate", "left:Gate"}));
        EXPECT_GT(boxRec->inside, 0);
        Object::Destroy(box);
        Object::Destroy(ball);
        Step();
    }
}

TEST_F(PhysicsFixture, DisablingInsideSendsOneLeftAndThenNothing) {
    enum Way { DisableCollider, DeactivateObject, DestroyObject };
    for (Way way : {DisableCollider, DeactivateObject, DestroyObject}) {
        SCOPED_TRACE(way);
        GameObject* box = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
        GameObject* ball = Ball("Shot", {0, 0, -3}, 0.2f, true);
        auto* boxRec = box->AddComponent<Recorder>();
        Step();
        ball->GetComponent<Rigidbody>()->MovePosition({0, 0, 0});
        Step();
        ASSERT_EQ(boxRec->log, (std::vector<std::string>{"enter:Shot"}));
        if (way == DisableCollider) ball->GetComponent<SphereCollider>()->enabled(false);
        if (way == DeactivateObject) ball->SetActive(false);
        if (way == DestroyObject) Object::Destroy(ball);
        Step(5);
        EXPECT_EQ(boxRec->log, (std::vector<std::string>{"enter:Shot", "left:Shot"}));
        const int insideBefore = boxRec->inside;
        Step(3);
        EXPECT_EQ(boxRec->inside, insideBefore);
        if (way == DisableCollider) {
            // Coming back inside is a new entry.
            ball->GetComponent<SphereCollider>()->enabled(true);
            Step();
            EXPECT_EQ(boxRec->log.back(), "enter:Shot");
        }
        Object::Destroy(box);
        if (way != DestroyObject) Object::Destroy(ball);
        Step();
    }
}

TEST_F(PhysicsFixture, HandlerThatDestroysTheOtherStopsItsNotifications) {
    struct Killer : Component {
        int entered = 0;
        void OnTriggerEntered(Collider& c) override {
            ++entered;
            c.gameObject()->SetActive(false);
        }
    };
    GameObject* box = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    auto* k = box->AddComponent<Killer>();
    auto* rec = box->AddComponent<Recorder>();
    Ball("Shot", {0, 0, 0}, 0.2f, true);
    Step(3);
    EXPECT_EQ(k->entered, 1);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"left:Shot"})) << "the recorder comes after the killer";
    EXPECT_EQ(PhysicsWorld::Find()->overlapCount(), 0u);
}

TEST_F(PhysicsFixture, IgnoredLayersNeverTrigger) {
    GameObject* box = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    box->layer(8);
    auto* rec = box->AddComponent<Recorder>();
    GameObject* ball = Ball("Shot", {0, 0, 0}, 0.2f, true);
    ball->layer(9);
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Step(3);
    EXPECT_TRUE(rec->log.empty());
    Physics::IgnoreLayerCollision(8, 9, false);
    ball->transform()->position({0, 0, 0.1f});  // a move lets the broadphase look again
    Step(2);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter:Shot"}));
}

TEST_F(PhysicsFixture, DynamicBodyFallsLandsAndReportsContact) {
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, false);
    auto* groundRec = ground->AddComponent<Recorder>();
    GameObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1}, false);
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->constraints(RigidbodyConstraints::FreezeRotation);
    Step(150);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.06f) << "written back, resting on the ground";
    ASSERT_FALSE(groundRec->log.empty());
    EXPECT_EQ(groundRec->log.front(), "began:Crate");

    // An impulse up (mass 1) gives 5 m/s; switching to kinematic stops the simulation.
    rb->AddForce({0, 5, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().y, 5.0f, 1e-4f);
    Step(10);
    EXPECT_GT(crate->transform()->position().y, 1.0f);
    EXPECT_EQ(groundRec->log.back(), "ended:Crate");
    rb->isKinematic(true);
    const glm::vec3 held = crate->transform()->position();
    Step(20);
    EXPECT_EQ(crate->transform()->position(), held);
    rb->MovePosition({4, 2, 0});
    Step();
    EXPECT_EQ(crate->transform()->position(), glm::vec3(4, 2, 0));
}

TEST_F(PhysicsFixture, Triggers2DEnterOncePerOverlap) {
    auto make = [](const char* name, Collider2D::Shape shape, glm::vec2 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->position({at, 0});
        auto* c = go->AddComponent<Collider2D>();
        c->m_Shape = shape;
        c->m_Size = {100, 20};
        c->m_Radius = 10;
        return go;
    };
    GameObject* zone = make("Zone", Collider2D::Shape::Rect, {0, 0});
    GameObject* needle = make("Needle", Collider2D::Shape::Circle, {-200, 0});
    auto* rec = zone->AddComponent<Recorder>();
    auto* needleRec = needle->AddComponent<Recorder>();
    const float xs[] = {-200, -59, -55, 0, 55, 61, 200, 0};
    for (float x : xs) {
        needle->transform()->position({x, 5, 0});
        Step();
    }
    // In at -55 (edge 50 + radius 10), out at 61, in again at 0.
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter2d:Needle", "enter2d:Needle"}));
    EXPECT_EQ(needleRec->log, (std::vector<std::string>{"enter2d:Zone", "enter2d:Zone"}));
    // A position source from the UI overrides the transform.
    needle->GetComponent<Collider2D>()->positionSource = [] { return glm::vec2(500, 500); };
    Step();
    needle->GetComponent<Collider2D>()->positionSource = [] { return glm::vec2(0, 0); };
    Step();
    EXPECT_EQ(rec->log.size(), 3u);
}

TEST_F(PhysicsFixture, IgnoredColliderPairAndCapsuleVolume) {
    GameObject* post = GameObject::Create("Post");
    auto* cap = post->AddComponent<CapsuleCollider>();
    cap->height(4);
    cap->radius(0.5f);
    cap->isTrigger(true);
    auto* rec = post->AddComponent<Recorder>();
    GameObject* a = Ball("A", {0, 1.6f, 0}, 0.2f, true);  // inside the upper cap
    GameObject* b = Ball("B", {0, 2.3f, 0}, 0.2f, true);  // above the top (2.0 + 0.2 < 2.3)
    Physics::IgnoreCollision(cap, a->GetComponent<SphereCollider>());
    Step(2);
    EXPECT_TRUE(rec->log.empty());
    b->transform()->position({0, 1.7f, 0});
    Step(2);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter:B"}));
}
