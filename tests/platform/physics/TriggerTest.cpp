#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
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
        auto* ballRec = ball->AddComponent<Recorder>();
        Step();
        ball->GetComponent<Rigidbody>()->MovePosition({0, 0, 0});
        Step();
        ASSERT_EQ(boxRec->log, (std::vector<std::string>{"enter:Shot"}));
        ASSERT_EQ(ballRec->log, (std::vector<std::string>{"enter:Gate"}));
        if (way == DisableCollider) ball->GetComponent<SphereCollider>()->enabled(false);
        if (way == DeactivateObject) ball->SetActive(false);
        if (way == DestroyObject) Object::Destroy(ball);
        Step(5);
        EXPECT_EQ(boxRec->log, (std::vector<std::string>{"enter:Shot", "left:Shot"}));
        const int insideBefore = boxRec->inside;
        if (way == DisableCollider) {
            // The object whose collider was switched off still listens and hears it left, once.
            EXPECT_EQ(ballRec->log, (std::vector<std::string>{"enter:Gate", "left:Gate"}));
            const int ballInside = ballRec->inside;
            Step(3);
            EXPECT_EQ(ballRec->inside, ballInside);
            EXPECT_EQ(ballRec->log.size(), 2u);
        } else {
            Step(3);
        }
        EXPECT_EQ(boxRec->inside, insideBefore);
        EXPECT_EQ(boxRec->log.size(), 2u);
        if (way == DisableCollider) {
            // Coming back inside is a new entry.
            ball->GetComponent<SphereCollider>()->enabled(true);
            Step();
            EXPECT_EQ(boxRec->log.back(), "enter:Shot");
            EXPECT_EQ(ballRec->log.back(), "enter:Gate");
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

TEST_F(PhysicsFixture, HandlerThatSwitchesOffItsOwnColliderHearsNothingAfterItsLeft) {
    struct SelfOff : Component {
        void OnTriggerEntered(Collider&) override { GetComponent<BoxCollider>()->enabled(false); }
    };
    GameObject* box = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    box->AddComponent<SelfOff>();
    auto* rec = box->AddComponent<Recorder>();
    Ball("Shot", {0, 0, 0}, 0.2f, true);
    Step(3);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"left:Shot"})) << "no entry after the left it already heard";
    EXPECT_EQ(rec->inside, 0);
}

// Several shots arrive in one step and the first one's handler switches another shot off: the
// one switched off hears nothing, nobody hears it leave a trigger it never entered.
TEST_F(PhysicsFixture, ColliderSwitchedOffBeforeItsEntryIsAnnouncedStaysSilent) {
    struct Disabler : Component {
        Collider* victim = nullptr;
        void OnTriggerEntered(Collider& c) override {
            if (c.gameObject()->name() == "B1" && victim) victim->enabled(false);
        }
    };
    GameObject* gate = Box("Gate", {0, 0, 0}, {4, 4, 4}, true);
    auto* disabler = gate->AddComponent<Disabler>();
    auto* gateRec = gate->AddComponent<Recorder>();
    std::vector<Recorder*> shots;
    std::vector<GameObject*> balls;
    const char* names[] = {"B1", "B2", "B3"};
    for (int i = 0; i < 3; ++i) {
        balls.push_back(Ball(names[i], {1.2f * (i - 1), 0, -10}, 0.2f, true)); // apart from each other
        shots.push_back(balls.back()->AddComponent<Recorder>());
    }
    disabler->victim = balls[1]->GetComponent<SphereCollider>();
    Step();
    for (int i = 0; i < 3; ++i) balls[i]->GetComponent<Rigidbody>()->MovePosition({1.2f * (i - 1), 0, 0});
    Step(3);
    EXPECT_EQ(gateRec->log, (std::vector<std::string>{"enter:B1", "enter:B3"}));
    EXPECT_EQ(shots[0]->log, (std::vector<std::string>{"enter:Gate"}));
    EXPECT_TRUE(shots[1]->log.empty());
    EXPECT_EQ(shots[2]->log, (std::vector<std::string>{"enter:Gate"}));
    EXPECT_EQ(PhysicsWorld::Find()->overlapCount(), 2u);
    // Switched on again inside, it enters like any newcomer.
    disabler->victim = nullptr;
    balls[1]->GetComponent<SphereCollider>()->enabled(true);
    Step();
    EXPECT_EQ(gateRec->log.back(), "enter:B2");
    EXPECT_EQ(shots[1]->log, (std::vector<std::string>{"enter:Gate"}));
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
    ball->transform()->position({0, 0, 0.1f}); // a move lets the broadphase look again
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

// Kinematic bodies push dynamic ones with the velocity of their own moves, never with the way they
// came before the dynamics ran: not from where they were made, not while nothing was simulated.
TEST_F(PhysicsFixture, KinematicBodyKicksNothingWithMovesMadeBeforeTheDynamicsRan) {
    GameObject* platform = Box("Platform", {0, -5, 0}, {4, 1, 4}, false);
    auto* prb = platform->AddComponent<Rigidbody>();
    prb->isKinematic(true);
    for (int i = 0; i < 20; ++i) { // rises to y = 5 with nothing simulated around it
        prb->MovePosition({0, -5 + 0.5f * (i + 1), 0});
        Step();
    }
    GameObject* crate = Box("Crate", {0, 6.0f, 0}, {1, 1, 1}, false);
    auto* rb = crate->AddComponent<Rigidbody>();
    Step(5);
    EXPECT_LT(glm::length(rb->velocity()), 1.0f);
    EXPECT_NEAR(crate->transform()->position().y, 6.0f, 0.1f) << "resting on the platform";
    // With the dynamics running, a kinematic ledge made away from the origin under a crate.
    GameObject* crate2 = Box("Crate2", {20, 6.0f, 0}, {1, 1, 1}, false);
    auto* rb2 = crate2->AddComponent<Rigidbody>();
    GameObject* ledge = Box("Ledge", {20, 5, 0}, {4, 1, 4}, false);
    ledge->AddComponent<Rigidbody>()->isKinematic(true);
    Step(5);
    EXPECT_LT(glm::length(rb2->velocity()), 1.0f);
    EXPECT_NEAR(crate2->transform()->position().y, 6.0f, 0.1f) << "resting on the ledge";
}

TEST_F(PhysicsFixture, RigidbodyGravitySwitchConstraintsAndAngularImpulse) {
    GameObject* crate = Box("Crate", {0, 5, 0}, {1, 1, 1}, false);
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->useGravity(false);
    Step(10);
    EXPECT_EQ(crate->transform()->position(), glm::vec3(0, 5, 0)) << "no gravity, no motion";

    // A unit cube of 1 kg has an inertia of 1/6 about each axis: an angular impulse of 2 spins it at 12 rad/s.
    rb->AddTorque({0, 2, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->angularVelocity().y, 12.0f, 0.05f);
    Step(5);
    EXPECT_NEAR(glm::angle(crate->transform()->rotation()), 12.0f * 0.1f, 0.05f) << "the spin is written back";
    rb->angularVelocity({0, 0, 0});

    // Frozen axes take no part of an impulse.
    rb->constraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    rb->AddTorque({3, 0, 0}, ForceMode::Impulse);
    rb->AddForce({2, 4, 0}, ForceMode::Impulse);
    EXPECT_EQ(rb->angularVelocity(), glm::vec3(0));
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
    EXPECT_EQ(rb->velocity().y, 0.0f);
    const glm::quat held = crate->transform()->rotation();
    Step(10);
    EXPECT_NEAR(crate->transform()->position().x, 0.4f, 1e-3f);
    EXPECT_NEAR(crate->transform()->position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(crate->transform()->rotation(), held), 1.0f, 1e-5f);

    // Gravity back on, and the y axis free again: it falls.
    rb->constraints(RigidbodyConstraints::None);
    rb->useGravity(true);
    Step(10);
    EXPECT_LT(crate->transform()->position().y, 4.9f);
    EXPECT_LT(rb->velocity().y, -1.0f);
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

    // A canvas scaled to half the screen halves its volumes with it: the zone (100 wide) now
    // reaches 25 from its centre, so the needle (radius 5 then) at 35 is outside, at 25 inside.
    needle->GetComponent<Collider2D>()->positionSource = nullptr;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->transform()->localScale({0.5f, 0.5f, 1});
    zone->transform()->SetParent(canvas->transform(), false);
    needle->transform()->SetParent(canvas->transform(), false);
    needle->transform()->position({200, 0, 0});
    Step();
    rec->log.clear();
    needle->transform()->position({35.5f, 0, 0});
    Step();
    EXPECT_TRUE(rec->log.empty());
    needle->transform()->position({29, 0, 0});
    Step();
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter2d:Needle"}));
}

TEST_F(PhysicsFixture, IgnoredColliderPairAndCapsuleVolume) {
    GameObject* post = GameObject::Create("Post");
    auto* cap = post->AddComponent<CapsuleCollider>();
    cap->height(4);
    cap->radius(0.5f);
    cap->isTrigger(true);
    auto* rec = post->AddComponent<Recorder>();
    GameObject* a = Ball("A", {0, 1.6f, 0}, 0.2f, true); // inside the upper cap
    GameObject* b = Ball("B", {0, 2.3f, 0}, 0.2f, true); // above the top (2.0 + 0.2 < 2.3)
    Physics::IgnoreCollision(cap, a->GetComponent<SphereCollider>());
    Step(2);
    EXPECT_TRUE(rec->log.empty());
    b->transform()->position({0, 1.7f, 0});
    Step(2);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter:B"}));
}

// The gate's entry handler switches the entering shot's collider off, whichever of the two
// hears first: each side hears the entry and the exit, or neither.
TEST_F(PhysicsFixture, EntrySwitchingOffTheEntererIsHeardWholeOrNotAtAll) {
    struct Bouncer : Component {
        void OnTriggerEntered(Collider& c) override { c.enabled(false); }
    };
    for (bool gateFirst : {true, false}) {
        SCOPED_TRACE(gateFirst ? "gate made first" : "shot made first");
        GameObject* gate = nullptr;
        GameObject* shot = nullptr;
        if (gateFirst) gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
        shot = Ball("Shot", {0, 0, -5}, 0.2f, true);
        if (!gateFirst) gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
        gate->AddComponent<Bouncer>();
        auto* gateRec = gate->AddComponent<Recorder>();
        auto* shotRec = shot->AddComponent<Recorder>();
        Step();
        shot->GetComponent<Rigidbody>()->MovePosition({0, 0, 0});
        Step(3);
        // The recorder sits after the bouncer on the gate: its object heard the entry, so it hears the exit.
        EXPECT_EQ(gateRec->log, (std::vector<std::string>{"left:Shot"}));
        if (gateFirst) EXPECT_TRUE(shotRec->log.empty()) << "the shot never heard it entered";
        else EXPECT_EQ(shotRec->log, (std::vector<std::string>{"enter:Gate", "left:Gate"}));
        EXPECT_EQ(PhysicsWorld::Find()->overlapCount(), 0u);
        Object::Destroy(gate);
        Object::Destroy(shot);
        Step();
    }
}

// Handlers that destroy at once, switch colliders off, add colliders or change layers while a
// step's notifications go out: no crash, and every object that heard an entry hears its exit
// (a component after the one that ended the pair may hear only the exit, as above).
TEST_F(PhysicsFixture, HandlersReshapingTheWorldDuringDeliveryLeaveNoPairHalfTold) {
    enum Act { DestroyOtherNow, DestroySelfNow, DisableBoth, AddCollider, ChangeLayer };
    struct Meddler : Component {
        Act act = DestroyOtherNow;
        bool done = false;
        void OnTriggerEntered(Collider& c) override {
            if (done) return;
            done = true;
            switch (act) {
            case DestroyOtherNow: Runtime::Current()->DestroyNow(c.gameObject()); break;
            case DestroySelfNow: Runtime::Current()->DestroyNow(gameObject()); break;
            case DisableBoth:
                GetComponent<Collider>()->enabled(false);
                c.enabled(false);
                break;
            case AddCollider: {
                GameObject* extra = GameObject::Create("Extra" + gameObject()->name());
                extra->AddComponent<SphereCollider>()->isTrigger(true);
                extra->AddComponent<Rigidbody>()->isKinematic(true);
                break;
            }
            case ChangeLayer:
                gameObject()->layer(8);
                c.gameObject()->layer(9);
                break;
            }
        }
    };
    // Counts per other object: entries minus exits must end at zero (or stay one while inside).
    struct Balance : Component {
        std::map<std::string, int> open;
        bool bad = false;
        void OnTriggerEntered(Collider& c) override { bad |= ++open[c.gameObject()->name()] != 1; }
        void OnTriggerLeft(Collider& c) override { bad |= --open[c.gameObject()->name()] != 0; }
    };
    Physics::IgnoreLayerCollision(8, 9);
    for (Act act : {DestroyOtherNow, DestroySelfNow, DisableBoth, AddCollider, ChangeLayer}) {
        SCOPED_TRACE(act);
        std::vector<Ref<GameObject>> all;
        std::vector<Ref<Balance>> balances;
        for (int i = 0; i < 6; ++i) {
            const bool gate = i < 3;
            const float x = 3.0f * (i % 3);
            GameObject* go = gate ? Box(("Gate" + std::to_string(i)).c_str(), {x, 0, 0}, {2, 2, 2}, true)
                                  : Ball(("Shot" + std::to_string(i - 3)).c_str(), {x, 0, -5}, 0.3f, true);
            // The balance listens before the meddler acts: an object that heard an entry.
            balances.emplace_back(go->AddComponent<Balance>());
            go->AddComponent<Meddler>()->act = act;
            all.emplace_back(go);
        }
        Step();
        for (int i = 3; i < 6; ++i)
            if (all[i]) all[i]->GetComponent<Rigidbody>()->MovePosition({3.0f * (i - 3), 0, 0});
        Step(3);
        // Everything still there back on, far from everything else: every entry ends.
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i]) {
                all[i]->transform()->position({50.0f * (i + 1), 100, 0});
                all[i]->SetActive(true);
                for (auto& c : all[i]->components())
                    if (auto* col = dynamic_cast<Collider*>(c.get())) col->enabled(true);
            }
        Step(3);
        for (auto& b : balances) {
            if (!b) continue; // destroyed with its object
            EXPECT_FALSE(b->bad) << b->gameObject()->name();
            for (auto& [name, n] : b->open) EXPECT_EQ(n, 0) << b->gameObject()->name() << " and " << name;
        }
        for (auto& go : all)
            if (go) Runtime::Current()->DestroyNow(go.get());
        for (int i = 0; i < 3; ++i)
            for (const char* kind : {"ExtraGate", "ExtraShot"})
                if (GameObject* e = GameObject::Find(kind + std::to_string(i))) Runtime::Current()->DestroyNow(e);
        Physics::ResetLayerCollisions();
        Physics::IgnoreLayerCollision(8, 9);
        Step();
        EXPECT_EQ(PhysicsWorld::Find()->overlapCount(), 0u);
    }
}

// The world is locked while a step's notifications go out: a collider a handler switches off or
// destroys hears nothing more of the delivery and is not heard of, one it adds joins when the
// delivery is over, and the colliders in the world stay the same throughout.
TEST_F(PhysicsFixture, HandlersChangesWaitUntilTheDeliveryIsOver) {
    enum Act { DisableLater, DestroyLaterNow, DeactivateLater, AddOne };
    struct Meddler : Component {
        Act act = DisableLater;
        GameObject* later = nullptr;
        size_t countInside = 0;
        bool goneAtOnce = false; // to references and searches, while its memory waits
        bool done = false;
        void OnTriggerEntered(Collider&) override {
            if (!done) {
                done = true;
                switch (act) {
                case DisableLater: later->GetComponent<Collider>()->enabled(false); break;
                case DestroyLaterNow: {
                    Ref<GameObject> ref(later);
                    Runtime::Current()->DestroyNow(later);
                    goneAtOnce = !ref && !GameObject::Find("Shot2");
                    break;
                }
                case DeactivateLater: later->SetActive(false); break;
                case AddOne: {
                    GameObject* extra = GameObject::Create("Extra");
                    extra->transform()->position({0, 0.7f, 0});
                    extra->AddComponent<SphereCollider>()->radius(0.2f);
                    extra->AddComponent<Rigidbody>()->isKinematic(true);
                    extra->AddComponent<Recorder>();
                    break;
                }
                }
            }
            countInside = PhysicsWorld::Find()->colliderCount();
        }
    };
    for (Act act : {DisableLater, DestroyLaterNow, DeactivateLater, AddOne}) {
        SCOPED_TRACE(act);
        GameObject* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
        auto* meddler = gate->AddComponent<Meddler>();
        auto* gateRec = gate->AddComponent<Recorder>();
        std::vector<Ref<Recorder>> shots;
        for (int i = 0; i < 3; ++i)
            shots.emplace_back(Ball(("Shot" + std::to_string(i)).c_str(), {0.7f * (i - 1), 0, 0}, 0.2f, true)->AddComponent<Recorder>());
        meddler->act = act;
        meddler->later = shots[2]->gameObject();
        Step();
        EXPECT_EQ(meddler->countInside, 4u) << "nothing left or joined the world during the delivery";
        EXPECT_EQ(meddler->goneAtOnce, act == DestroyLaterNow);
        const bool removed = act != AddOne;
        EXPECT_EQ(PhysicsWorld::Find()->colliderCount(), removed ? 3u : 5u);
        std::vector<std::string> expected = {"enter:Shot0", "enter:Shot1"};
        if (!removed) expected.push_back("enter:Shot2");
        EXPECT_EQ(gateRec->log, expected);
        if (shots[2]) EXPECT_EQ(shots[2]->log, removed ? std::vector<std::string>{} : std::vector<std::string>{"enter:Gate"});
        else EXPECT_EQ(act, DestroyLaterNow) << "freed once the delivery was over";
        if (act == AddOne) {
            Recorder* extra = GameObject::Find("Extra")->GetComponent<Recorder>();
            EXPECT_TRUE(extra->log.empty()) << "it joined after the step's delivery";
            Step();
            EXPECT_EQ(extra->log, (std::vector<std::string>{"enter:Gate"}));
            Object::Destroy(extra->gameObject());
        }
        Object::Destroy(gate);
        for (auto& r : shots)
            if (r) Object::Destroy(r->gameObject());
        Step();
        EXPECT_EQ(PhysicsWorld::Find()->colliderCount(), 0u);
    }
}

// A trigger turned solid while something is inside: the trigger overlap ends and a contact
// begins, so every entry has its own kind of exit.
TEST_F(PhysicsFixture, TriggerTurnedSolidInsideEndsAsTriggerAndBeginsAsContact) {
    GameObject* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    auto* rec = gate->AddComponent<Recorder>();
    GameObject* ball = Ball("Shot", {0, 0, 0}, 0.2f, true);
    Step(2);
    gate->GetComponent<BoxCollider>()->isTrigger(false);
    Step(2);
    ball->GetComponent<Rigidbody>()->MovePosition({0, 0, 10});
    Step(2);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter:Shot", "left:Shot", "began:Shot", "ended:Shot"}));
}

// 2D entries whose handler destroys either object at once: no touch of what is gone.
TEST_F(PhysicsFixture, Trigger2DHandlerDestroyingAtOnceIsSafe) {
    struct Destroyer : Component {
        bool self = false;
        void OnTriggerEntered2D(Collider2D& c) override { Runtime::Current()->DestroyNow(self ? gameObject() : c.gameObject()); }
    };
    for (bool self : {false, true}) {
        SCOPED_TRACE(self ? "itself" : "the other");
        GameObject* zone = GameObject::Create("Zone");
        zone->AddComponent<Collider2D>();
        zone->AddComponent<Destroyer>()->self = self;
        Ref<Recorder> zoneRec = zone->AddComponent<Recorder>();
        GameObject* needle = GameObject::Create("Needle");
        needle->AddComponent<Collider2D>();
        Ref<Recorder> needleRec = needle->AddComponent<Recorder>();
        Step();
        // The zone's recorder comes after the destroyer; the needle hears the entry only if its
        // side comes first, which goes by the order of their ids.
        if (zoneRec) {
            EXPECT_TRUE(zoneRec->log.empty());
        }
        if (needleRec) {
            EXPECT_LE(needleRec->log.size(), 1u);
        }
        EXPECT_FALSE(self ? bool(zoneRec) : bool(needleRec));
        if (zoneRec) Runtime::Current()->DestroyNow(zoneRec->gameObject());
        if (needleRec) Runtime::Current()->DestroyNow(needleRec->gameObject());
    }
}

namespace {

// Distance from a point to an axis-aligned box given by its centre and half size.
float DistanceToBox(glm::vec3 p, glm::vec3 centre, glm::vec3 half) {
    const glm::vec3 d = glm::max(glm::abs(p - centre) - half, glm::vec3(0.0f));
    return glm::length(d);
}

} // namespace

// A shot crossing a gate is inside exactly in the steps its sphere overlaps the box, whether its
// centre passes through the box or beside it, and hears the left in the first step it is clear.
TEST_F(PhysicsFixture, TriggerOverlapFollowsTheShapesStepByStep) {
    const glm::vec3 gateAt{0, 1, 5}, half{1, 1, 0.25f};
    const float r = 0.2f, speed = 0.4f;
    for (bool kinematic : {false, true})
        for (float x : {0.0f, 0.9f, 1.1f, 1.25f})
            for (float z0 : {0.0f, 0.1f, 0.3f}) {
                SCOPED_TRACE(testing::Message() << "x " << x << " z0 " << z0 << (kinematic ? " kinematic" : ""));
                GameObject* gate = Box("Gate", gateAt, half * 2.0f, true);
                GameObject* shot = Ball("Shot", {x, 1, z0}, r, kinematic);
                shot->GetComponent<SphereCollider>()->isTrigger(true);
                auto* rec = gate->AddComponent<Recorder>();
                bool inside = false;
                for (int i = 1; i <= 20; ++i) {
                    const glm::vec3 p{x, 1, z0 + speed * i};
                    shot->transform()->position(p);
                    Step();
                    for (const std::string& s : rec->log) inside = s == "enter:Shot";
                    rec->log.clear();
                    const float gap = DistanceToBox(p, gateAt, half) - r;
                    if (std::fabs(gap) > 1e-3f) {
                        EXPECT_EQ(inside, gap < 0) << "step " << i << " gap " << gap;
                    }
                }
                Object::Destroy(gate);
                Object::Destroy(shot);
                Step();
            }
}

// The same for a turned gate, two spheres, and a simulated body falling through a gate.
TEST_F(PhysicsFixture, TriggerOverlapOfTurnedBoxesSpheresAndFallingBodies) {
    GameObject* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    gate->transform()->rotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    auto* gateRec = gate->AddComponent<Recorder>();
    GameObject* orb = GameObject::Create("Orb");
    orb->transform()->position({10, 0, 0});
    orb->AddComponent<SphereCollider>()->radius(0.5f);
    orb->GetComponent<SphereCollider>()->isTrigger(true);
    auto* orbRec = orb->AddComponent<Recorder>();
    // Along x the turned gate reaches sqrt(2) from its centre; the orb lies from 10 - 0.5.
    struct Case {
        glm::vec3 shotAt;
        bool inGate, inOrb;
    };
    GameObject* shot = Ball("Shot", {0, 0, -20}, 0.2f, true);
    for (const Case& c : {Case{{1.50f, 0, 0}, true, false}, Case{{1.65f, 0, 0}, false, false}, Case{{1.0f, 0, 1.0f}, false, false},
                          Case{{0.75f, 0, 0.75f}, true, false}, Case{{9.35f, 0, 0}, false, true}, Case{{9.25f, 0, 0}, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.shotAt.x << " " << c.shotAt.z);
        shot->transform()->position(c.shotAt);
        Step();
        const auto last = [](Recorder* rec) { return !rec->log.empty() && rec->log.back() == "enter:Shot"; };
        EXPECT_EQ(last(gateRec), c.inGate);
        EXPECT_EQ(last(orbRec), c.inOrb);
    }
    Object::Destroy(shot);
    Step();
    gateRec->log.clear();
    GameObject* rock = Ball("Rock", {0, 3, 0}, 0.2f, false);
    rock->AddComponent<Rigidbody>();
    Step(60);
    EXPECT_EQ(gateRec->log, (std::vector<std::string>{"enter:Rock", "left:Rock"}));
}

// Switching layers inside a gate ends the overlap while the layers are kept apart and starts it
// again when they touch; a body that loses its rigidbody inside stays inside.
TEST_F(PhysicsFixture, LayerChangesAndLostRigidbodyInsideATrigger) {
    // Both are made in their layers, so only a switch of layers can let the pair through.
    GameObject* gate = GameObject::Create("Gate");
    gate->layer(8);
    auto* box = gate->AddComponent<BoxCollider>();
    box->size({2, 2, 2});
    box->isTrigger(true);
    auto* rec = gate->AddComponent<Recorder>();
    Physics::IgnoreLayerCollision(8, 9);
    GameObject* shot = GameObject::Create("Shot");
    shot->layer(9);
    shot->AddComponent<SphereCollider>()->radius(0.2f);
    shot->AddComponent<Rigidbody>()->isKinematic(true);
    Step(2);
    for (int layer : {0, 9, 0}) {
        shot->layer(layer);
        Step(2);
    }
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter:Shot", "left:Shot", "enter:Shot"}));
    rec->log.clear();

    // Once its rigidbody is gone the crate is no longer simulated: it stops falling where it is.
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {0.2f, 0.2f, 0.2f}, false);
    auto* body = crate->AddComponent<Rigidbody>();
    Step(2);
    Object::Destroy(body);
    Step();
    const float y = crate->transform()->position().y;
    Step(10);
    EXPECT_FLOAT_EQ(crate->transform()->position().y, y);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter:Crate"}));
}

// Shots meet gates of every kind: a long zone, a gate made while they fly and one regrown in
// place; a gate moved onto their path meets them where it now is, and the zone it moved into.
TEST_F(PhysicsFixture, MovingShotsMeetLongLateRegrownAndMovedGates) {
    GameObject* zone = Box("Zone", {0, 0, 100}, {4, 4, 200}, true);
    GameObject* grown = Box("Grown", {0, 0, 30}, {0.1f, 0.1f, 0.1f}, true);
    std::vector<Recorder*> recs{zone->AddComponent<Recorder>(), grown->AddComponent<Recorder>()};
    GameObject* late = nullptr;
    GameObject* a = Ball("A", {1, 0, 0}, 0.2f, true);
    GameObject* b = Ball("B", {-1, 0, -1}, 0.2f, true);
    b->GetComponent<SphereCollider>()->radius(1.2f);
    auto fly = [&](int from, int to) {
        for (int i = from; i <= to; ++i) {
            if (i == 10) {
                late = Box("Late", {0, 0, 20}, {4, 4, 0.5f}, true);
                recs.push_back(late->AddComponent<Recorder>());
            }
            if (i == 20) { // to 4 x 4 x 4 around z = 30.01
                grown->transform()->localScale({40, 40, 40});
                grown->transform()->position({0, 0, 30.01f});
            }
            a->transform()->position({1, 0, 0.5f * i});
            b->transform()->position({-1, 0, 0.5f * i - 1});
            Step();
        }
    };
    fly(1, 100);
    const std::vector<std::string> crossed{"enter:A", "enter:B", "left:A", "left:B"};
    EXPECT_EQ(recs[0]->log, (std::vector<std::string>{"enter:A", "enter:B"}));
    EXPECT_EQ(recs[1]->log, crossed);
    EXPECT_EQ(recs[2]->log, crossed);
    late->transform()->position({0, 0, 60});
    recs[2]->log.clear();
    fly(101, 140);
    EXPECT_EQ(recs[2]->log, (std::vector<std::string>{"enter:Zone", "enter:A", "enter:B", "left:A", "left:B"}));
}
