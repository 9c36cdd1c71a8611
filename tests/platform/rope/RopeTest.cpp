/*
 * Tests a simulated rope through two fixtures that run it in a real scene. Hanging puts a crate at
 * the end of a vertical rope and checks its height after cutting, releasing, stretching, mending
 * and overloading. Slung lays two equal ropes on the same posts, one of which may sleep, and
 * compares them particle by particle. Time moves only when a test runs frames, so each check
 * follows a stretch of steps long enough for the motion it looks for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rope/Rope.h"
#include "platform/scene/GameObject.h"
#include "support/TestRuntime.h"

using namespace eng;
using testing_support::TestRuntime;

namespace {

// A 2-unit rope of 10 elements hanging from an anchor at y = 5, holding a 1 kg crate at its end.
struct Hanging : ::testing::Test {
    TestRuntime t;
    GameObject* anchor = nullptr;
    GameObject* item = nullptr;
    Rope* rope = nullptr;
    RopeAttachment* top = nullptr;
    RopeAttachment* bottom = nullptr;

    // The rope starts at y = 5 and m_End is relative to it, so its far end lands at 5 - 2 = 3,
    // exactly where the item stands. Nothing is stretched when the first step runs.
    void SetUp() override {
        anchor = GameObject::Create("Anchor");
        anchor->transform()->position({0, 5, 0});
        item = GameObject::Create("Item");
        item->transform()->position({0, 3, 0});
        item->AddComponent<SphereCollider>()->radius(0.2f);
        item->AddComponent<Rigidbody>();

        GameObject* ropeGo = GameObject::Create("Rope");
        ropeGo->transform()->position({0, 5, 0});
        rope = ropeGo->AddComponent<Rope>();
        rope->m_End = {0, -2, 0};
        rope->Build();
        top = ropeGo->AddComponent<RopeAttachment>();
        top->m_Particle = 0;
        top->target(anchor->transform());
        bottom = ropeGo->AddComponent<RopeAttachment>();
        bottom->m_Type = RopeAttachment::Type::Dynamic;
        // Only the top attachment names its particle; this one keeps the default, and the item
        // ends up on the far end.
        bottom->target(item->transform());
    }
    float ItemY() const { return item->transform()->position().y; }
    // A frame is 0.02 s, so Steps(100) is 2 s of simulated time.
    void Steps(int n) { t.Frames(n, 0.02f); }
};

} // namespace

TEST_F(Hanging, RopeHoldsTheItemUntilItTears) {
    Steps(100);
    EXPECT_NEAR(ItemY(), 3.0f, 0.15f) << "held at the rope's length";
    EXPECT_EQ(rope->GetPieces().size(), 1u);
    EXPECT_TRUE(rope->Tear(4));
    EXPECT_FALSE(rope->Tear(4)) << "an element tears once";
    // Cutting one element of an unbroken chain leaves exactly two connected pieces.
    EXPECT_EQ(rope->GetPieces().size(), 2u);
    // 40 frames are 0.8 s. At 9.81 units/s² a free fall covers about 3.1 units in that time, far
    // more than the 2 needed to get from 3 to below 1.
    Steps(40);
    EXPECT_LT(ItemY(), 1.0f) << "the torn rope let the item fall";
    // The lower piece went with the item, the upper one still hangs from the anchor.
    EXPECT_NEAR(rope->particles().front().position.y, 5.0f, 1e-5f);
    EXPECT_LT(rope->particles().back().position.y, 1.0f);
}

TEST_F(Hanging, DisablingTheAttachmentLetsGo) {
    Steps(50);
    bottom->enabled(false);
    Steps(40);
    EXPECT_LT(ItemY(), 1.0f);
    // Unlike a tear, letting go leaves the chain whole, so its last particle stays about 2 units
    // under the anchor.
    EXPECT_NEAR(rope->particles().back().position.y, 3.0f, 0.2f) << "the rope itself still hangs";
}

TEST_F(Hanging, StretchingImpulseAndRebuiltConstraints) {
    Steps(50);
    rope->stretchingScale(1.5f);
    // The scale applies to the built length at once, before another step: 2 * 1.5 = 3. The item
    // should then settle at 5 - 3 = 2.
    EXPECT_NEAR(rope->restLength(), 3.0f, 1e-4f);
    Steps(100);
    EXPECT_NEAR(ItemY(), 2.0f, 0.2f) << "a longer rope lets the item hang lower";

    // Sideways impulse on the whole rope swings it.
    bottom->enabled(false);
    Object::Destroy(item);
    Steps(50);
    // The middle particle of 11 is read first, because the rope may already be off the vertical;
    // only the change counts.
    const float before = rope->particles()[5].position.x;
    rope->AddImpulse({1, 0, 0});
    Steps(2);
    EXPECT_GT(rope->particles()[5].position.x, before + 0.01f);

    // Torn and mended: rebuilding from the elements joins the pieces again.
    rope->Tear(2);
    // The lower piece gets 0.4 s to fall away, so mending has to pull it back and not just rejoin
    // ends that still touch.
    Steps(20);
    // The flag is cleared before the rebuild because the rebuild reads the elements.
    rope->elements()[2].m_Torn = false;
    rope->RebuildConstraints();
    Steps(200);
    EXPECT_EQ(rope->GetPieces().size(), 1u);
    // The scale of 1.5 outlives the rebuild, so the end hangs 3 units down, not 2.
    EXPECT_NEAR(rope->particles().back().position.y, 5.0f - 3.0f, 0.2f);
}

TEST_F(Hanging, OverStretchedElementTearsByItself) {
    rope->m_Tearable = true;
    rope->m_TearStretch = 1.5f;
    // Elements count from 0, so -1 can only mean that the callback has not run.
    int torn = -1;
    rope->onTorn = [&](int e) { torn = e; };
    // The crate's ordinary weight must stay below the tearing limit, or the yank would prove
    // nothing.
    Steps(5);
    EXPECT_EQ(torn, -1);
    // Yank the anchor far away in one step: the rope cannot follow and tears.
    anchor->transform()->position({0, 50, 0});
    Steps(1);
    EXPECT_GE(torn, 0);
}

TEST(RopeInput, NoElementsOrBadElementsAreOneError) {
    TestRuntime t;
    auto* rope = GameObject::Create("Empty")->AddComponent<Rope>();
    rope->m_ElementCount = 0;
    rope->Build();
    // Five frames must add no further errors: the complaint comes once, not once per frame.
    t.Frames(5, 0.02f);
    // ASSERT stops the test here if the count is wrong, since the next line indexes the list.
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_EQ(t.errors[0], "Rope 'Empty': has no elements (m_ElementCount is 0)");
    EXPECT_TRUE(rope->GetPieces().empty());
    rope->AddImpulse({1, 0, 0});
    EXPECT_FALSE(rope->Tear(0));

    auto* other = GameObject::Create("Bad")->AddComponent<Rope>();
    other->m_ElementCount = 3;
    other->Build();
    // Three elements join four particles, numbered 0 to 3, so 99 lies outside the rope.
    other->elements()[1].m_Particle2 = 99;
    other->RebuildConstraints();
    ASSERT_EQ(t.errors.size(), 2u);
    EXPECT_EQ(t.errors[1], "Rope 'Bad': element 1 joins particles 1 and 99, but the rope has 4 particles; it is left out");
    t.Frames(5, 0.02f);
    // A scale of zero is refused and the old value of 1 stays.
    other->stretchingScale(0);
    EXPECT_EQ(other->stretchingScale(), 1.0f);
}

namespace {
// A rope slung between two posts, as the holders hang theirs; a twin that never sleeps beside
// it shows what it would look like awake.
struct Slung : ::testing::Test {
    TestRuntime t;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    Rope* rope = nullptr;
    Rope* twin = nullptr;
    RopeAttachment* rightEnd = nullptr;
    RopeAttachment* twinEnd = nullptr;

    // The far end lands at (-1 + 2, 2 - 0.5) = (1, 1.5), right on the other post. Every call
    // overwrites rightEnd, so a caller who needs the earlier attachment must save it first. A
    // sleepSpeed of 0 keeps the rope awake for good.
    Rope* Make(float sleepSpeed) {
        GameObject* go = GameObject::Create("Rope");
        go->transform()->position({-1, 2, 0});
        auto* r = go->AddComponent<Rope>();
        r->m_End = {2, -0.5f, 0};
        r->m_ElementCount = 6;
        r->m_SolverIterations = 10;
        r->m_SleepSpeed = sleepSpeed;
        r->Build();
        auto* a = go->AddComponent<RopeAttachment>();
        a->m_Particle = 0;
        a->target(left->transform());
        rightEnd = go->AddComponent<RopeAttachment>();
        rightEnd->m_Type = RopeAttachment::Type::Dynamic; // on a body without physics: a plain pin
        rightEnd->target(right->transform());
        return r;
    }
    void SetUp() override {
        left = GameObject::Create("Left");
        left->transform()->position({-1, 2, 0});
        right = GameObject::Create("Right");
        right->transform()->position({1, 1.5f, 0});
        twin = Make(0);
        twinEnd = rightEnd;
        rope = Make(0.002f);
    }
    void Steps(int n) { t.Frames(n, 0.02f); }
    // Largest distance between particles of the same index; it relies on both ropes having the
    // same element count.
    float Apart() const {
        float most = 0;
        for (int i = 0; i < rope->particleCount(); ++i)
            most = std::max(most, glm::distance(rope->particles()[static_cast<size_t>(i)].position,
                                                twin->particles()[static_cast<size_t>(i)].position));
        return most;
    }
};
} // namespace

TEST_F(Slung, SettlesAsleepLookingAsItWouldAwake) {
    Steps(20);
    EXPECT_FALSE(rope->isAsleep()) << "still swinging into its sag";
    Steps(400);
    ASSERT_TRUE(rope->isAsleep());
    EXPECT_FALSE(twin->isAsleep());
    const uint64_t version = rope->shapeVersion();
    Steps(200);
    EXPECT_EQ(rope->shapeVersion(), version) << "a sleeping rope does not change";
    EXPECT_LT(Apart(), 1e-3f) << "within a millimetre of the rope that never slept";
    // Particle 3 is the middle one of 7, and a straight line between the posts passes it at (2 +
    // 1.5) / 2 = 1.75, so anything lower is sag.
    EXPECT_LT(rope->particles()[3].position.y, 1.75f) << "it sags";
}

// Whatever can move a sleeping rope wakes it, and it then moves as the twin given the same.
TEST_F(Slung, AHitACutAMovedEndOrALetGoWakesIt) {
    // Each does the same to both ropes.
    const std::vector<std::pair<const char*, std::function<void(Slung&)>>> wakers = {
        {"hit",
         [](Slung& s) {
             s.rope->AddImpulse({0, 0, 0.5f}), s.twin->AddImpulse({0, 0, 0.5f});
         }},
        {"cut", [](Slung& s) { s.rope->Tear(3), s.twin->Tear(3); }},
        {"moved end",
         [](Slung& s) {
             // Both ropes are tied to this post, so one move does the same to both.
             s.right->transform()->position({1.2f, 1.5f, 0});
         }},
        {"let go", [](Slung& s) { s.rightEnd->enabled(false), s.twinEnd->enabled(false); }},
        {"edited", [](Slung& s) { s.rope->stretchingScale(1.3f), s.twin->stretchingScale(1.3f); }},
    };
    for (const auto& [what, wake] : wakers) {
        SCOPED_TRACE(what);
        // This also points the fixture's members at the new posts and ropes, which the waker then
        // acts on.
        SetUp(); // a fresh pair beside the last
        Steps(400);
        ASSERT_TRUE(rope->isAsleep());
        wake(*this);
        // Read after the waker, so the rise has to come from the step and not from the call
        // itself.
        const uint64_t version = rope->shapeVersion();
        Steps(1);
        EXPECT_FALSE(rope->isAsleep());
        EXPECT_GT(rope->shapeVersion(), version);
        Steps(30);
        EXPECT_LT(Apart(), 2e-3f) << "moves as the rope that never slept";
    }
}
