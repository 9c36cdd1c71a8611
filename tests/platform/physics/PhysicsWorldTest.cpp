/*
 * Drives the physics layer through its public calls and checks what comes back from ray casts,
 * trigger counts, velocities and recorded warnings. The tests put a TestRuntime in place first,
 * build game objects in it, then change settings and advance time with Frames. Global settings
 * such as gravity and ignored layer pairs are checked across two runtimes, raw field edits are
 * checked against ray distances, and bad floats are checked against the warning list. Most shapes
 * sit at the origin, so the expected numbers follow from their half sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "support/TestRuntime.h"

using namespace eng;
using testing_support::TestRuntime;

namespace {

// Counts entries and not frames spent inside, so a count of 1 after many frames means the overlap
// was announced a single time.
struct EnterCount : Component {
    int entered = 0;
    void OnTriggerEntered(Collider&) override { ++entered; }
};

// A trigger box on layer 8, a kinematic ball on layer 9 inside it, and a free-falling crate far away.
struct SmallWorld {
    // These are plain pointers to objects made in the current runtime. This struct frees nothing,
    // so they must not be used once that runtime has ended.
    EnterCount* gate;
    Rigidbody* crate;
    SmallWorld() {
        GameObject* box = GameObject::Create("Gate");
        // The layer is set before the collider is added, so the collider belongs to layer 8 from
        // the start.
        box->layer(8);
        box->AddComponent<BoxCollider>()->isTrigger(true);
        gate = box->AddComponent<EnterCount>();
        GameObject* ball = GameObject::Create("Ball");
        ball->layer(9);
        ball->AddComponent<SphereCollider>()->radius(0.2f);
        // Being kinematic keeps the ball from falling, so it stays at the origin inside the gate
        // for the whole run.
        ball->AddComponent<Rigidbody>()->isKinematic(true);
        GameObject* c = GameObject::Create("Crate");
        // At x = 100 the crate touches nothing, so its speed depends on gravity alone and it never
        // adds to the gate's count.
        c->transform()->position({100, 0, 0});
        c->AddComponent<BoxCollider>();
        crate = c->AddComponent<Rigidbody>();
    }
};

// A miss gives nullopt, which cannot be mistaken for a hit at distance zero. Rays reach 100 units,
// and triggers are hit unless the caller asks to ignore them.
std::optional<float> RayDistance(glm::vec3 from, glm::vec3 dir, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) {
    RaycastHit hit;
    if (!Physics::Raycast(from, dir, hit, 100, Physics::AllLayers, triggers)) return std::nullopt;
    return hit.distance;
}

} // namespace

// Settings made in one runtime end with it: the next starts from the defaults.
TEST(PhysicsSettings, ASecondRuntimeSeesOnlyItsOwnSettings) {
    {
        // The inner scope ends this runtime before the second one is made, so the two never exist
        // together.
        TestRuntime t("first");
        SmallWorld w;
        Physics::gravity({0, -20, 0});
        Physics::IgnoreLayerCollision(8, 9);
        // 50 frames of 0.02 s make one second, so the crate's speed should equal the gravity
        // value: -20 here and -9.81 in the second runtime.
        t.Frames(50, 0.02f);
        EXPECT_EQ(w.gate->entered, 0);
        EXPECT_NEAR(w.crate->velocity().y, -20.0f, 0.05f);
    }
    TestRuntime t("second");
    EXPECT_EQ(Physics::gravity(), glm::vec3(0, -9.81f, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    SmallWorld w;
    t.Frames(50, 0.02f);
    EXPECT_EQ(w.gate->entered, 1);
    EXPECT_NEAR(w.crate->velocity().y, -9.81f, 0.05f);
    // Its own settings still take effect.
    Physics::gravity({0, 0, 0});
    // Clears the speed gained in the fall above. With zero gravity nothing adds to it, so the
    // later comparison can be exact.
    w.crate->velocity({0, 0, 0});
    t.Frames(10, 0.02f);
    EXPECT_EQ(w.crate->velocity(), glm::vec3(0));
}

// Fields edited in place and then announced the way tools do it reach the shape, like the setters.
TEST(PhysicsSettings, FieldsEditedInPlaceReachTheShape) {
    TestRuntime t;
    const glm::vec3 down(0, -1, 0);
    // One shape and one field edit, with the ray distance expected on either side of the edit.
    // Rays start at y = 10, so a distance d means the top surface is at y = 10 - d.
    struct Case {
        const char* name;
        std::function<Collider*(GameObject*)> make;
        std::function<void(Collider*)> edit;
        glm::vec3 from; // a ray down from here
        float before, after; // distance to the surface
    };
    const Case cases[] = {
        {"box size",
         [](GameObject* g) { return g->AddComponent<BoxCollider>(); },
         [](Collider* c) {
             // A height of 4 puts the top at y = 2, so the ray travels 10 - 2 = 8 instead of 9.5.
             static_cast<BoxCollider*>(c)->m_Size = {1, 4, 1};
         },
         {0, 10, 0},
         9.5f,
         8.0f},
        {"centre",
         [](GameObject* g) { return g->AddComponent<BoxCollider>(); },
         [](Collider* c) {
             // The centre rises by 3 and the half height stays 0.5, so the top is at 3.5 and the
             // distance is 6.5.
             c->m_Center = {0, 3, 0};
         },
         {0, 10, 0},
         9.5f,
         6.5f},
        {"sphere radius",
         [](GameObject* g) { return g->AddComponent<SphereCollider>(); },
         [](Collider* c) { static_cast<SphereCollider*>(c)->m_Radius = 2; },
         {0, 10, 0},
         9.5f,
         8.0f},
        {"capsule height",
         [](GameObject* g) { return g->AddComponent<CapsuleCollider>(); },
         [](Collider* c) { static_cast<CapsuleCollider*>(c)->m_Height = 6; },
         {0, 10, 0},
         9.0f,
         7.0f},
        {"capsule axis",
         [](GameObject* g) { return g->AddComponent<CapsuleCollider>(); },
         [](Collider* c) { static_cast<CapsuleCollider*>(c)->m_Direction = 0; },
         {0, 10, 0},
         9.0f,
         9.5f},
    };
    // No frame runs inside this loop, so a new shape and its edit must both show up in ray casts
    // without a simulation step.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* go = GameObject::Create("Shape");
        Collider* c = k.make(go);
        // Stops the test on a miss, because the next line dereferences the optional.
        ASSERT_TRUE(RayDistance(k.from, down));
        EXPECT_NEAR(*RayDistance(k.from, down), k.before, 0.05f);
        k.edit(c);
        // The edit wrote the field directly and bypassed the setter, so this call is what
        // announces the change.
        c->OnSettingsEdited();
        ASSERT_TRUE(RayDistance(k.from, down));
        EXPECT_NEAR(*RayDistance(k.from, down), k.after, 0.05f);
        // Removed at once, since a leftover shape at the origin could block the next case's ray.
        Runtime::Current()->DestroyNow(go);
    }

    // The trigger flag: casts that skip triggers skip it, and a shot passing through is told.
    GameObject* wall = GameObject::Create("Wall");
    auto* box = wall->AddComponent<BoxCollider>();
    auto* count = wall->AddComponent<EnterCount>();
    EXPECT_TRUE(RayDistance({0, 10, 0}, down, QueryTriggerInteraction::Ignore));
    box->m_IsTrigger = true;
    box->OnSettingsEdited();
    EXPECT_FALSE(RayDistance({0, 10, 0}, down, QueryTriggerInteraction::Ignore));
    GameObject* shot = GameObject::Create("Shot");
    shot->AddComponent<SphereCollider>()->radius(0.2f);
    shot->AddComponent<Rigidbody>()->isKinematic(true);
    // The shot was created at the origin, already within the wall. Two frames run, yet one entry
    // is expected.
    t.Frames(2, 0.02f);
    EXPECT_EQ(count->entered, 1);

    // A rigidbody's fields too.
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->position({50, 0, 0});
    crate->AddComponent<BoxCollider>();
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->m_UseGravity = false;
    rb->OnSettingsEdited();
    // Over these 0.2 s gravity would pull the crate down by roughly 0.2, so an unchanged position
    // shows that the edited flag took effect.
    t.Frames(10, 0.02f);
    EXPECT_EQ(crate->transform()->position(), glm::vec3(50, 0, 0));
}

// NaN or infinity handed to the world is refused with one warning, and the world goes on sound.
TEST(PhysicsSettings, NonFiniteInputsAreRefusedWithOneWarningEach) {
    TestRuntime t;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    GameObject* crate = GameObject::Create("Crate");
    crate->AddComponent<BoxCollider>();
    auto* rb = crate->AddComponent<Rigidbody>();
    // Without gravity the crate stays at the origin, in the path of the rays cast further down.
    rb->useGravity(false);
    GameObject* mover = GameObject::Create("Mover");
    mover->transform()->position({0, 0, 5});
    mover->AddComponent<BoxCollider>();
    auto* kin = mover->AddComponent<Rigidbody>();
    kin->isKinematic(true);
    t.Frames(1, 0.02f);
    const glm::vec3 o(0, 0, -10), fwd(0, 0, 1), nanv(nan), infv(inf, 0, 0);
    RaycastHit hit;
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"ray nan direction", [&] { EXPECT_FALSE(Physics::Raycast(o, nanv, hit)); }},
        {"ray infinite direction", [&] { EXPECT_FALSE(Physics::Raycast(o, infv, hit)); }},
        {"ray nan distance", [&] { EXPECT_FALSE(Physics::Raycast(o, fwd, hit, nan)); }},
        {"ray all infinite origin", [&] { EXPECT_TRUE(Physics::RaycastAll(infv, fwd).empty()); }},
        {"sphere cast nan radius", [&] { EXPECT_FALSE(Physics::SphereCast(o, nan, fwd, hit)); }},
        {"box cast nan size", [&] { EXPECT_TRUE(Physics::BoxCastAll(o, nanv, fwd).empty()); }},
        {"box cast nan orientation", [&] { EXPECT_FALSE(Physics::BoxCast(o, glm::vec3(1), fwd, hit, glm::quat(nan, 0, 0, 0))); }},
        {"overlap nan centre", [&] { EXPECT_TRUE(Physics::OverlapSphere(nanv, 1).empty()); }},
        {"impulse nan", [&] { rb->AddForce(nanv, ForceMode::Impulse); }},
        {"impulse that overflows the velocity",
         [&] {
             // Each impulse is finite, but together they come to 6e38, above the largest float of
             // about 3.4e38. The two calls must produce one warning between them.
             rb->AddForce({3e38f, 0, 0}, ForceMode::Impulse);
             rb->AddForce({3e38f, 0, 0}, ForceMode::Impulse);
         }},
        {"torque nan", [&] { rb->AddTorque(nanv, ForceMode::Impulse); }},
        {"force at nan point", [&] { rb->AddForceAtPosition(fwd, nanv, ForceMode::Impulse); }},
        {"velocity nan", [&] { rb->velocity(nanv); }},
        {"move to nan", [&] { kin->MovePosition(nanv); }},
        {"turn to nan", [&] { kin->MoveRotation(glm::quat(nan, nan, nan, nan)); }},
        {"gravity nan", [&] { Physics::gravity(nanv); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        // Counted afresh for each entry, so a missing or doubled warning is reported under the
        // name of the call that caused it.
        const size_t before = t.warnings.size();
        call();
        EXPECT_EQ(t.warnings.size(), before + 1);
    }
    // Steps the world after all the bad calls, so a bad value that had slipped in would have a
    // chance to spread before the checks below.
    t.Frames(5, 0.02f);
    EXPECT_EQ(Physics::gravity(), glm::vec3(0, -9.81f, 0));
    const glm::vec3 v = rb->velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_EQ(mover->transform()->position(), glm::vec3(0, 0, 5));
    // An endless ray is no mistake, and the world still answers where things are.
    const size_t before = t.warnings.size();
    // Infinity is accepted as a distance, while NaN is refused. The crate's near face at z = -0.5
    // comes before the mover at z = 5, so the crate is the expected hit.
    ASSERT_TRUE(Physics::Raycast(o, fwd, hit, inf));
    EXPECT_EQ(hit.gameObject()->name(), "Crate");
    EXPECT_EQ(t.warnings.size(), before);
    // A transform that goes NaN keeps its body where it last was.
    crate->transform()->position(nanv);
    t.Frames(1, 0.02f);
    // The ray starts past the crate's last place and points away from it. The mover's near face is
    // at 5 - 0.5 = 4.5, which gives a distance of 4.5 - 2.5 = 2.
    ASSERT_TRUE(Physics::Raycast({0, 0, 2.5f}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Mover");
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
}
