/*
 * Checks the physics queries against small scenes with known geometry, so each expected distance
 * can be worked out by hand. The fixture lines up three boxes before each test, and gtest builds
 * it anew every time, so moving or destroying a box in one test does not reach the next. Single
 * casts fill a reused hit record, while the casts that gather everything return lists compared by
 * object name. Several checks query straight after a collider is added or moved, with no frame
 * between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "support/TestRuntime.h"

using namespace eng;
using testing_support::TestRuntime;

namespace {

// Three unit boxes along +z at 5, 10 and 15 on layers 0, 8 and 9; the middle one is a trigger.
struct Casts : ::testing::Test {
    TestRuntime t;
    GameObject* boxes[3];
    void SetUp() override {
        const int layers[3] = {0, 8, 9};
        for (int i = 0; i < 3; ++i) {
            boxes[i] = GameObject::Create("B" + std::to_string(i));
            // Centres at 5, 10 and 15 put the near faces at 4.5, 9.5 and 14.5, which the distances
            // and lengths in the tests rely on.
            boxes[i]->transform()->position({0, 0, 5.0f * (i + 1)});
            boxes[i]->layer(layers[i]);
            auto* c = boxes[i]->AddComponent<BoxCollider>();
            c->isTrigger(i == 1);
        }
    }
    // Keeps the order of the hits, so comparing the result also checks that they come nearest
    // first.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.gameObject()->name());
        return out;
    }
};

} // namespace

TEST_F(Casts, RayFirstAndAllRespectMaskLengthAndTriggers) {
    const glm::vec3 o(0, 0, 0), fwd(0, 0, 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(o, fwd, hit, 100));
    EXPECT_EQ(hit.gameObject()->name(), "B0");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    struct Case {
        uint32_t mask;
        float length;
        QueryTriggerInteraction triggers;
        std::vector<std::string> all;
    };
    // Lengths 9.4 and 9.6 fall either side of B1's near face at 9.5, and 4.4 stops just short of
    // B0's at 4.5. A mask of 0 selects no layer.
    const Case cases[] = {
        {Physics::AllLayers, 100, QueryTriggerInteraction::Collide, {"B0", "B1", "B2"}},
        {Physics::AllLayers, 100, QueryTriggerInteraction::Ignore, {"B0", "B2"}},
        {1u << 8 | 1u << 9, 100, QueryTriggerInteraction::Collide, {"B1", "B2"}},
        {1u << 9, 100, QueryTriggerInteraction::Collide, {"B2"}},
        {Physics::AllLayers, 9.4f, QueryTriggerInteraction::Collide, {"B0"}},
        {Physics::AllLayers, 9.6f, QueryTriggerInteraction::Collide, {"B0", "B1"}},
        {Physics::AllLayers, 4.4f, QueryTriggerInteraction::Collide, {}},
        {0, 100, QueryTriggerInteraction::Collide, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " length " << c.length);
        auto all = Physics::RaycastAll(o, fwd, c.length, c.mask, c.triggers);
        EXPECT_EQ(Names(all), c.all);
        // The single cast must agree with the list: it hits exactly when the list is not empty,
        // and returns its first entry. The hit is shared between cases, so it is read only after a
        // success.
        const bool any = Physics::Raycast(o, fwd, hit, c.length, c.mask, c.triggers);
        EXPECT_EQ(any, !c.all.empty());
        if (any) {
            EXPECT_EQ(hit.gameObject()->name(), c.all.front());
        }
    }
}

TEST_F(Casts, SphereAndBoxCastsFindWhatTheRayMisses) {
    // Offset by 0.8 sideways: a ray misses the half-width 0.5 boxes, a fat cast does not.
    const glm::vec3 o(0.8f, 0, 0), fwd(0, 0, 1);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(o, fwd, hit, 100, Physics::AllLayers));
    // The box's side is at x = 0.5, 0.3 from the sphere's path. A radius of 0.5 touches that edge
    // when the centre is sqrt(0.25 - 0.09) = 0.4 before the face, at about 4.1.
    ASSERT_TRUE(Physics::SphereCast(o, 0.5f, fwd, hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject()->name(), "B0");
    EXPECT_GT(hit.distance, 4.0f);
    EXPECT_LT(hit.distance, 4.6f);
    EXPECT_EQ(Names(Physics::SphereCastAll(o, 0.5f, fwd, 100, Physics::AllLayers)), (std::vector<std::string>{"B0", "B1", "B2"}));
    // The sizes are half extents: the cast box spans x from 0.3 to 1.3, overlaps B0's side, and
    // its front meets the face at 4.5 after travelling 4.0.
    ASSERT_TRUE(Physics::BoxCast(o, {0.5f, 0.5f, 0.5f}, fwd, hit, glm::quat(1, 0, 0, 0), 100, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject()->name(), "B0");
    EXPECT_NEAR(hit.distance, 4.0f, 0.05f);
    EXPECT_EQ(Names(Physics::BoxCastAll(o, {0.5f, 0.5f, 0.5f}, fwd, glm::quat(1, 0, 0, 0), 100, 1u << 9)),
              (std::vector<std::string>{"B2"}));
    // After 3 units the front of the cast box is only at z = 3.5, short of B0.
    EXPECT_TRUE(Physics::BoxCastAll(o, {0.5f, 0.5f, 0.5f}, fwd, glm::quat(1, 0, 0, 0), 3, Physics::AllLayers).empty());
}

TEST_F(Casts, BadCastsHitNothing) {
    const glm::vec3 o(0, 0, 0), fwd(0, 0, 1), zero(0);
    const float nan = std::nanf("");
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(o, zero, hit, 100));
    EXPECT_FALSE(Physics::Raycast(o, fwd, hit, 0));
    EXPECT_FALSE(Physics::Raycast(o, fwd, hit, -5));
    EXPECT_FALSE(Physics::Raycast(o, fwd, hit, nan));
    EXPECT_FALSE(Physics::Raycast(glm::vec3(nan), fwd, hit, 100));
    EXPECT_TRUE(Physics::RaycastAll(o, zero, 100).empty());
    EXPECT_FALSE(Physics::SphereCast(o, 0.5f, fwd, hit, -1));
    EXPECT_FALSE(Physics::SphereCast(o, 0.0f, fwd, hit, 100));
    EXPECT_TRUE(Physics::SphereCastAll(o, 0.5f, zero, 100).empty());
    // An all-zero quaternion is no rotation, so the cast must miss although its path crosses the
    // boxes.
    EXPECT_FALSE(Physics::BoxCast(o, glm::vec3(0.5f), fwd, hit, glm::quat(0, 0, 0, 0), 100));
    EXPECT_TRUE(Physics::BoxCastAll(o, glm::vec3(0.5f), fwd, glm::quat(1, 0, 0, 0), 0).empty());
    // An endless ray is fine.
    EXPECT_TRUE(Physics::Raycast(o, fwd, hit));
    // A moved box is found where it is now, without waiting for a step.
    boxes[0]->transform()->position({0, 0, 2});
    ASSERT_TRUE(Physics::Raycast(o, fwd, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    // A destroyed collider reads absent in a kept hit.
    Object::Destroy(boxes[0]);
    // The hit still refers to B0 from the cast above; the frame lets the destroy take effect
    // before it is read.
    t.Frames(1);
    EXPECT_EQ(hit.collider.get(), nullptr);
    EXPECT_EQ(hit.transform(), nullptr);
}

// Casts reach every kind of collider the world keeps: a row of still ones along the ray, a long
// one that many others lie beside, one added later, and one moved since it was made.
TEST_F(Casts, CastsReachRowsLongAddedAndMovedColliders) {
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("R" + std::to_string(i));
        // Boxes 0.2 deep every 0.5 leave gaps of 0.3, which the small overlap spheres below depend
        // on.
        go->transform()->position({20, 0, 0.5f * i});
        go->AddComponent<BoxCollider>()->size({1, 1, 0.2f});
    }
    GameObject* rail = GameObject::Create("Rail");
    rail->transform()->position({-20, 0, 100});
    rail->AddComponent<BoxCollider>()->size({1, 1, 200});
    EXPECT_EQ(Physics::RaycastAll({20, 0, -5}, {0, 0, 1}, 200).size(), 200u);
    Object::Destroy(GameObject::Find("R7"));
    t.Frames(1, 0.02f);
    EXPECT_EQ(Physics::RaycastAll({20, 0, -5}, {0, 0, 1}, 200).size(), 199u);
    RaycastHit hit;
    // The rail runs from z = 0 to 200, so this ray meets it 80 away from its centre.
    ASSERT_TRUE(Physics::Raycast({-30, 0, 180}, {1, 0, 0}, hit, 20));
    EXPECT_EQ(hit.gameObject()->name(), "Rail");
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject()->name());
        // Sorted so the checks do not depend on the order in which overlaps are reported.
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({-20, 0, 3}, 0.8f)), (std::vector<std::string>{"Rail"}));
    EXPECT_EQ(names(Physics::OverlapSphere({20, 0, 50}, 0.3f)), (std::vector<std::string>{"R100"}));
    // R7 stood at 3.5. The sphere covers 3.2 to 3.8, between R6 ending at 3.1 and R8 starting at
    // 3.9.
    EXPECT_TRUE(Physics::OverlapSphere({20, 0, 3.5f}, 0.3f).empty());

    t.Frames(2, 0.02f);
    GameObject* late = GameObject::Create("Late");
    late->transform()->position({0, 0, -40});
    late->AddComponent<BoxCollider>();
    ASSERT_TRUE(Physics::Raycast({0, 0, -50}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.gameObject()->name(), "Late");
    late->transform()->position({0, 30, 0});
    // With Late gone from the line, the ray must run on to B0; the upward cast then finds Late at
    // its new place, so both the old and new positions are checked.
    ASSERT_TRUE(Physics::Raycast({0, 0, -50}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.gameObject()->name(), "B0");
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, 1, 0}, hit, 100));
    EXPECT_EQ(hit.gameObject()->name(), "Late");
}
