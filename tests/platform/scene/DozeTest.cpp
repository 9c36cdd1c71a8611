#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "support/TestRuntime.h"

using namespace eng;

namespace {
struct Counting : Component {
    int frames = 0, steps = 0, after = 0;
    void OnFrame() override { ++frames; }
    void OnPhysicsStep() override { ++steps; }
    void OnAfterFrame() override { ++after; }
};
struct Sleepy : Counting {
    bool mayDoze() const override { return true; }
};
} // namespace

// A dozing component runs none of its hooks until woken; only types that may doze, and only
// once started, ever doze; switched off and on while dozing it stays out of the hooks.
TEST(Doze, LeavesOutTheHooksUntilWokenAndOnlyWhatMayDoze) {
    testing_support::TestRuntime t;
    GameObject* go = GameObject::Create("Far");
    auto* sleepy = go->AddComponent<Sleepy>();
    auto* plain = go->AddComponent<Counting>();
    sleepy->doze(true);
    EXPECT_FALSE(sleepy->dozing()) << "not started yet: it would miss its first frame";
    t.Frames(2, 0.02f);
    sleepy->doze(true);
    sleepy->doze(true);
    plain->doze(true);
    EXPECT_TRUE(sleepy->dozing());
    EXPECT_FALSE(plain->dozing()) << "its type does not say it may";
    const int frames = sleepy->frames, steps = sleepy->steps, after = sleepy->after;
    t.Frames(5, 0.02f);
    EXPECT_EQ(sleepy->frames, frames);
    EXPECT_EQ(sleepy->steps, steps);
    EXPECT_EQ(sleepy->after, after);
    EXPECT_EQ(plain->frames, 7);
    sleepy->enabled(false);
    sleepy->enabled(true);
    t.Frames(1, 0.02f);
    EXPECT_EQ(sleepy->frames, frames) << "switched on again, it dozes on";
    sleepy->doze(false);
    t.Frames(3, 0.02f);
    EXPECT_EQ(sleepy->frames, frames + 3);
    EXPECT_EQ(sleepy->after, after + 3);
    EXPECT_GT(sleepy->steps, steps);
    // Woken while switched off, it comes back with its switch.
    sleepy->doze(true);
    sleepy->enabled(false);
    sleepy->doze(false);
    t.Frames(1, 0.02f);
    EXPECT_EQ(sleepy->frames, frames + 3);
    sleepy->enabled(true);
    t.Frames(1, 0.02f);
    EXPECT_EQ(sleepy->frames, frames + 4);
}
