#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Raycaster.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "support/TestRuntime.h"

using Vantorix::Plugins::Raycaster::Raycaster;

namespace {

// Moves its target one unit further down the lane every frame.
struct Slider : eng::Component {
    eng::GameObject* target = nullptr;
    int moves = 0;
    void OnFrame() override {
        glm::vec3 p = target->transform()->position();
        p.z = 3.0f + static_cast<float>(++moves);
        target->transform()->position(p);
    }
};

struct Raycasting : ::testing::Test {
    testing_support::TestRuntime t{"raycaster"};

    eng::GameObject* Target(const std::string& tag, glm::vec3 at, glm::vec3 size = glm::vec3(1.0f)) {
        auto* go = eng::GameObject::Create(tag);
        go->tag(tag);
        go->transform()->position(at);
        go->AddComponent<eng::BoxCollider>()->size(size);
        return go;
    }
    // A sensor at `at` looking down +z.
    Raycaster* Sensor(glm::vec3 at = glm::vec3(0.0f), float maxDistance = 20.0f) {
        auto* go = eng::GameObject::Create("Sensor");
        go->transform()->position(at);
        auto* r = go->AddComponent<Raycaster>();
        r->m_MaxDistance = maxDistance;
        return r;
    }
    static float Distance(const Raycaster& r) { return r.m_HitObject ? r.m_HitObject->m_Distance : -1.0f; }
    static std::string HitTag(const Raycaster& r) {
        if (!r.m_HitObject) return "none";
        eng::Transform* tr = r.m_HitObject->m_Transform.get();
        return tr ? tr->gameObject()->tag() : "gone";
    }
};

} // namespace

TEST_F(Raycasting, MultipleModeKeepsEveryHitAndReportsTheFirstWhateverItsTag) {
    Target("Enemy", {0, 0, 5});
    Target("Gate", {0, 0, 10});
    Target("Coin", {0, 0, 15});
    Target("Beside", {3, 0, 10});
    Raycaster* r = Sensor();
    r->m_HitTags = {"Gate"};
    t.Frames(1);
    ASSERT_EQ(r->m_HitObjects.size(), 3u);
    const char* tags[] = {"Enemy", "Gate", "Coin"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r->m_HitObjects[i].m_Transform->gameObject()->tag(), tags[i]);
        EXPECT_NEAR(r->m_HitObjects[i].m_Distance, 4.5f + 5.0f * static_cast<float>(i), 1e-3f);
        EXPECT_NEAR(r->m_HitObjects[i].m_Point.z, 4.5f + 5.0f * static_cast<float>(i), 1e-3f);
    }
    EXPECT_EQ(HitTag(*r), "Enemy") << "the tag list does not apply in this mode";

    r->m_MaxDistance = 3.0f;
    t.Frames(1);
    EXPECT_TRUE(r->m_HitObjects.empty());
    EXPECT_FALSE(r->m_HitObject) << "nothing in reach";
}

TEST_F(Raycasting, SingleModeReportsOnlyAListedTagOfThisCastsHit) {
    auto* enemy = Target("Enemy", {0, 0, 5});
    Target("Gate", {0, 0, 10});
    Raycaster* r = Sensor();
    r->m_CastMultiple = false;
    struct Case {
        std::vector<std::string> tags;
        bool enemyThere;
        float maxDistance;
        std::string reported;
    };
    for (const Case& c : {Case{{"Enemy"}, true, 20, "Enemy"}, Case{{"Gate"}, true, 20, "none"}, // the first hit is not listed
                          Case{{"Gate", "Enemy"}, true, 20, "Enemy"}, Case{{"Gate"}, false, 20, "Gate"},
                          Case{{"Enemy"}, false, 20, "none"}, // the earlier enemy hit is not kept
                          Case{{"Gate"}, false, 3, "none"}}) { // nothing hit at all
        SCOPED_TRACE(c.reported + " of " + std::to_string(c.tags.size()) + " tag(s), reach " + std::to_string(c.maxDistance));
        r->m_HitTags = c.tags;
        r->m_MaxDistance = c.maxDistance;
        enemy->SetActive(c.enemyThere);
        t.Frames(1);
        EXPECT_EQ(HitTag(*r), c.reported);
        EXPECT_TRUE(r->m_HitObjects.empty()) << "the list belongs to multiple mode";
    }
    enemy->SetActive(true);
    r->m_HitTags = {"Enemy"};
    r->m_MaxDistance = 20;
    t.Frames(1);
    EXPECT_NEAR(Distance(*r), 4.5f, 1e-3f);
    EXPECT_NEAR(r->m_HitObject->m_Point.z, 4.5f, 1e-3f);
}

TEST_F(Raycasting, ShapesReachAsFarSidewaysAsTheirSize) {
    // Small boxes beside the path: 0.6..1.0 at z 4, 0.9..1.3 at z 8, 1.3..1.7 at z 12.
    Target("A", {0.8f, 0, 4}, glm::vec3(0.4f));
    Target("B", {1.1f, 0, 8}, glm::vec3(0.4f));
    Target("C", {1.5f, 0, 12}, glm::vec3(0.4f));
    Raycaster* r = Sensor();
    struct Case {
        Raycaster::Type type;
        float radius;
        glm::vec3 extents;
        glm::quat orientation;
        std::vector<std::string> hits;
    };
    const glm::quat none(1, 0, 0, 0);
    const glm::quat turned = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    for (const Case& c :
         {Case{Raycaster::Type::Line, 0, {}, none, {}}, Case{Raycaster::Type::Sphere, 0.5f, {}, none, {}},
          Case{Raycaster::Type::Sphere, 1.0f, {}, none, {"A", "B"}},
          // A full size of 2 is a half-extent of 1: C, 1.3 to the side, stays out.
          Case{Raycaster::Type::Box, 0, {2, 2, 2}, none, {"A", "B"}},
          // Turned by 45 degrees the box would reach 1.41 to the side; it is not turned.
          Case{Raycaster::Type::Box, 0, {2, 2, 2}, turned, {"A", "B"}}, Case{Raycaster::Type::Box, 0, {4, 4, 4}, none, {"A", "B", "C"}}}) {
        SCOPED_TRACE(eng::EnumName(c.type) + " radius " + std::to_string(c.radius) + " size " + std::to_string(c.extents.x));
        r->m_Type = c.type;
        r->m_SphereCastSettings.m_Radius = c.radius;
        r->m_BoxCastSettings.m_Extens = c.extents;
        r->m_BoxCastSettings.m_Orientation = c.orientation;
        t.Frames(1);
        std::vector<std::string> hits;
        for (const auto& h : r->m_HitObjects) hits.push_back(h.m_Transform->gameObject()->tag());
        EXPECT_EQ(hits, c.hits);
    }
}

TEST_F(Raycasting, OnlyTheHitLayersCount) {
    auto* near = Target("Near", {0, 0, 5});
    near->layer(5);
    Target("Far", {0, 0, 10});
    Raycaster* r = Sensor();
    t.Frames(1);
    EXPECT_EQ(HitTag(*r), "Near");
    r->m_HitLayers = ~(1 << 5);
    t.Frames(1);
    EXPECT_EQ(HitTag(*r), "Far");
    ASSERT_EQ(r->m_HitObjects.size(), 1u);
}

// Each schedule casts at its own moment of the frame. A target slides one unit further every
// frame (from z 3, moved in a frame hook that runs after the sensor's), so the distance of the
// reported hit tells which of the target's positions the cast saw; -1 is no cast yet.
TEST_F(Raycasting, EachScheduleCastsAtItsMoment) {
    using M = Raycaster::UpdateMethod;
    struct Case {
        M method;
        float step;
        float dt;
        std::vector<float> distances; // after frames 1, 2, ...
    };
    const std::vector<Case> cases = {
        // Frames of 0.01 s and physics steps of 0.02 s on the fresh clock: a step (and a cast)
        // every other frame, before the frame hooks. The first frame has no step.
        {M::EveryPhysicsStep, 0, 0.01f, {-1, 3.5f, 3.5f, 5.5f, 5.5f, 7.5f}},
        // Casts in its frame hook, before this frame's slide.
        {M::EveryFrame, 0, 1.0f / 60, {2.5f, 3.5f, 4.5f, 5.5f}},
        // Casts after every frame hook, so it sees this frame's slide.
        {M::AfterFrame, 0, 1.0f / 60, {3.5f, 4.5f, 5.5f, 6.5f}},
        // Every 0.5 s of frame time, counted from the first frame: frames 5, 9 and 13 of 0.125 s.
        {M::Manual, 0.5f, 0.125f, {-1, -1, -1, -1, 6.5f, 6.5f, 6.5f, 6.5f, 10.5f, 10.5f, 10.5f, 10.5f, 14.5f}},
    };
    float lane = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(eng::EnumName(c.method));
        lane += 10;
        Raycaster* r = Sensor({lane, 0, 0}, 50);
        r->m_UpdateMethod = c.method;
        r->m_UpdateTimeStep = c.step;
        auto* slider = eng::GameObject::Create("Slider")->AddComponent<Slider>();
        slider->target = Target("Target", {lane, 0, 3});
        for (size_t frame = 0; frame < c.distances.size(); ++frame) {
            t.Frames(1, c.dt);
            EXPECT_NEAR(Distance(*r), c.distances[frame], 1e-3f) << "after frame " << frame + 1;
        }
        r->gameObject()->SetActive(false);
        slider->gameObject()->SetActive(false);
    }
}

// Level authors place sensors in scene and template files like any other component.
TEST_F(Raycasting, ASensorComesFromContentAndBadSettingsAreNamed) {
    t.Write("templates/Sensor.template.json", R"({"objects": [{"id": 1, "name": "Sensor", "components": [
        {"type": "Raycaster", "fields": {"m_UpdateMethod": "AfterFrame", "m_HitTags": ["Enemy"], "m_MaxDistance": 12,
         "m_Type": "Sphere", "m_CastMultiple": false, "m_SphereCastSettings": {"m_Radius": 1},
         "m_BoxCastSettings": {"m_Extens": [2, 2, 2], "m_Orientation": [0, 0, 45]}, "m_RayColor": "#FF0000"}}]}]})");
    t.Write("templates/BadSensor.template.json", R"({"objects": [{"id": 1, "name": "Sensor", "components": [
        {"type": "Raycaster", "fields": {"m_Type": "Cone"}}]}]})");
    Target("Enemy", {0.8f, 0, 6}, glm::vec3(0.4f));
    eng::GameObject* proto = eng::SceneManager::GetTemplate("Sensor");
    ASSERT_NE(proto, nullptr) << (t.errors.empty() ? "" : t.errors.back());
    auto* r = eng::Instantiate(proto, glm::vec3(0.0f), glm::quat(1, 0, 0, 0))->GetComponent<Raycaster>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_UpdateMethod, Raycaster::UpdateMethod::AfterFrame);
    t.Frames(1);
    EXPECT_EQ(HitTag(*r), "Enemy") << "the sphere of radius 1 reaches the enemy beside the path";

    EXPECT_EQ(eng::SceneManager::GetTemplate("BadSensor"), nullptr);
    ASSERT_FALSE(t.errors.empty());
    EXPECT_NE(t.errors.back().find("BadSensor.template.json"), std::string::npos) << t.errors.back();
    EXPECT_NE(t.errors.back().find("m_Type"), std::string::npos) << t.errors.back();
}
