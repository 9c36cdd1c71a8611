/*
 * Builds a camera, a runner and one group holding a rope and a label by hand, then steps frames
 * and moves the camera towards them. The group decides whether its parts doze, and the rope and
 * label follow that decision. The phase set on the runner opens the way to dozing, and the
 * camera's distance then settles it. The rope's shape version serves as proof of whether it was
 * really stepped.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/rope/Rope.h"
#include "platform/scene/GameObject.h"
#include "runner/LookAtCamera.h"
#include "runner_kit/NearestPointDetector.h"
#include "runner_kit/Runner.h"
#include "runner_kit/RunnerObjectGroup.h"
#include "support/TestRuntime.h"

using namespace eng;
using namespace Vantorix::RunnerGenerator;

// A track group beyond the camera's sight lets its ropes and camera-facing parts doze once the
// run is under way, and wakes them as the camera comes near, the face turned at once.
TEST(GroupDoze, AFarGroupDozesUntilTheCameraNears) {
    testing_support::TestRuntime t;
    // Fog is a global setting, so its value is kept here and put back at the end for later tests.
    const bool fog = RenderSettings::fog();
    RenderSettings::fog(false);
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->gameObject()->tag("MainCamera");
    cam->m_FarClipPlane = 100;
    auto* runner = GameObject::Create("Runner")->AddComponent<Runner>();

    GameObject* groupGo = GameObject::Create("Group");
    auto* group = groupGo->AddComponent<RunnerObjectGroup>();
    GameObject* spot = GameObject::Create("Holder", groupGo->transform());
    spot->transform()->position({0, 0, 200});
    group->m_Objects.emplace_back(spot->AddComponent<NearestPointDetector>());
    auto* rope = spot->AddComponent<Rope>();
    rope->m_End = {1, 0, 0};
    auto* face = GameObject::Create("Label", spot->transform())->AddComponent<LookAtCamera>();

    t.Frames(3, 0.02f);
    EXPECT_FALSE(rope->dozing()) << "nothing dozes before the run";
    runner->_state = GameState::Runner;
    t.Frames(8, 0.02f); // groups look every eighth frame
    EXPECT_TRUE(group->dozing());
    EXPECT_TRUE(rope->dozing());
    EXPECT_TRUE(face->dozing());

    const uint64_t shape = rope->shapeVersion();
    cam->transform()->position({3, 0, 60});
    t.Frames(5, 0.02f);
    EXPECT_TRUE(rope->dozing()) << "still beyond sight and margin (110)";
    EXPECT_EQ(rope->shapeVersion(), shape);

    // The holder stands at z 200, so the camera is now about 80 units away, inside the 110 at
    // which the group wakes; at z 60 it was about 140.
    cam->transform()->position({3, 0, 120});
    t.Frames(8, 0.02f);
    EXPECT_FALSE(rope->dozing());
    EXPECT_FALSE(face->dozing());
    t.Frames(1, 0.02f);
    EXPECT_GT(rope->shapeVersion(), shape) << "stepped again";
    const glm::vec3 away = glm::normalize(face->transform()->position() - cam->transform()->position());
    EXPECT_NEAR(glm::dot(face->transform()->forward(), away), 1.0f, 1e-4f) << "faces the camera it now sees";
    RenderSettings::fog(fog);
}
