/*
 * Slides transforms with position tweens and checks where they stand after a known number of 0.02
 * s frames. One runtime serves the whole test, so each part begins from the positions and the time
 * scale the part before it left.
 */
#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "support/TestRuntime.h"

using namespace eng;
using testing_support::TestRuntime;

namespace {
// Adds nothing to Component; the tween calls just need one to be passed as host.
struct Host : Component {};
} // namespace

TEST(Tweens, LinearMoveInScaledAndUnscaledTime) {
    TestRuntime t;
    GameObject* go = GameObject::Create("Carousel");
    auto* host = go->AddComponent<Host>();
    Transform* strip = GameObject::Create("Strip", go->transform())->transform();
    Transform* other = GameObject::Create("Other", go->transform())->transform();
    Time::timeScale(0.5f);
    Tween::MoveLocalPosition(*host, strip, {0, 0, 0}, {-800, 0, 0}, 0.2f); // scaled
    Tween::MoveLocalPosition(*host, other, {0, 0, 0}, {100, 0, 0}, 0.2f, Ease::Linear, true); // unscaled
    EXPECT_EQ(strip->localPosition().x, 0.0f) << "starts at the origin at once";
    // Scaled, 0.06 of 0.2 s is 0.3 of the way, x = -240; unscaled, 0.12 of 0.2 s is 0.6, x = 60.
    t.Frames(6, 0.02f); // 0.12 s real, 0.06 s scaled
    EXPECT_NEAR(strip->localPosition().x, -800 * 0.3f, 1e-3f);
    EXPECT_NEAR(other->localPosition().x, 100 * 0.6f, 1e-3f);
    t.Frames(6, 0.02f);
    EXPECT_NEAR(other->localPosition().x, 100.0f, 1e-4f) << "unscaled ends after 0.2 s real";
    t.Frames(10, 0.02f);
    EXPECT_NEAR(strip->localPosition().x, -800.0f, 1e-3f) << "scaled ends after 0.2 s of game time";
    Time::timeScale(1);

    // A second tween started mid-slide goes from where the first had reached; the last started wins.
    Tween::MoveLocalPosition(*host, strip, strip->localPosition(), {-1600, 0, 0}, 0.2f);
    // 0.1 s is half of the slide, so the next tween takes over near x = -1200.
    t.Frames(5, 0.02f);
    Tween::MoveLocalPosition(*host, strip, strip->localPosition(), {-2400, 0, 0}, 0.2f);
    t.Frames(20, 0.02f);
    EXPECT_NEAR(strip->localPosition().x, -2400.0f, 1e-3f);

    // Zero duration jumps; a destroyed target ends the tween quietly.
    Tween::MoveLocalPosition(*host, other, {0, 0, 0}, {5, 5, 5}, 0);
    EXPECT_EQ(other->localPosition(), glm::vec3(5, 5, 5));
    // One second long, so it is still under way when its target goes.
    Tween::MoveLocalPosition(*host, other, {0, 0, 0}, {1, 1, 1}, 1);
    Object::Destroy(other->gameObject());
    t.Frames(5, 0.02f);
    EXPECT_TRUE(t.exceptions.empty());
    EXPECT_EQ(Tween::Evaluate(Ease::InOutQuad, 0.5f), 0.5f);
}
