/*
 * Simulates a hanging rope in fixed steps and checks what it holds, when it tears and how it
 * reports bad input. The fixture pins the rope's first particle to an anchor and ties a rigid body
 * to the other end, so the item's height shows whether the load is still carried. Tests first let
 * the rope settle, then change one thing and step again. Elements are the editable description;
 * after changing them by hand, RebuildConstraints must be called for the simulation to follow.
 */
#include <gtest/gtest.h>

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

    void SetUp() override {
        anchor = GameObject::Create("Anchor");
        anchor->transform()->position({0, 5, 0});
        item = GameObject::Create("Item");
        // Exactly one rope length below the anchor (5 - 2 = 3), so the rope starts straight and
        // without stretch.
        item->transform()->position({0, 3, 0});
        item->AddComponent<SphereCollider>()->radius(0.2f);
        item->AddComponent<Rigidbody>();

        GameObject* ropeGo = GameObject::Create("Rope");
        ropeGo->transform()->position({0, 5, 0});
        rope = ropeGo->AddComponent<Rope>();
        // Relative to the rope's object at y = 5, which puts the end at y = 3, right on the item.
        rope->m_End = {0, -2, 0};
        rope->Build();
        top = ropeGo->AddComponent<RopeAttachment>();
        // Particle 0 is the rope's start. This attachment keeps the default type and makes the
        // particle follow the anchor.
        top->m_Particle = 0;
        top->target(anchor->transform());
        bottom = ropeGo->AddComponent<RopeAttachment>();
        // Dynamic lets the rope pull on the body, where the item would otherwise not be carried by
        // it.
        bottom->m_Type = RopeAttachment::Type::Dynamic;
        bottom->target(item->transform());
    }
    float ItemY() const { return item->transform()->position().y; }
    // One frame of 0.02 s matches one physics step, so n is also the number of steps.
    void Steps(int n) { t.Frames(n, 0.02f); }
};

} // namespace

TEST_F(Hanging, RopeHoldsTheItemUntilItTears) {
    Steps(100);
    EXPECT_NEAR(ItemY(), 3.0f, 0.15f) << "held at the rope's length";
    EXPECT_EQ(rope->GetPieces().size(), 1u);
    EXPECT_TRUE(rope->Tear(4));
    EXPECT_FALSE(rope->Tear(4)) << "an element tears once";
    EXPECT_EQ(rope->GetPieces().size(), 2u);
    // 0.8 s of free fall covers about 3 units under ordinary gravity, well past the 2 needed to
    // get below y = 1.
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
    EXPECT_NEAR(rope->particles().back().position.y, 3.0f, 0.2f) << "the rope itself still hangs";
}

TEST_F(Hanging, StretchingImpulseAndRebuiltConstraints) {
    Steps(50);
    rope->stretchingScale(1.5f);
    // Length 2 times 1.5 is 3, so the item should settle at 5 - 3 = 2.
    EXPECT_NEAR(rope->restLength(), 3.0f, 1e-4f);
    Steps(100);
    EXPECT_NEAR(ItemY(), 2.0f, 0.2f) << "a longer rope lets the item hang lower";

    // Sideways impulse on the whole rope swings it.
    bottom->enabled(false);
    Object::Destroy(item);
    Steps(50);
    // Ten elements have eleven particles, so index 5 is the middle one, free to swing.
    const float before = rope->particles()[5].position.x;
    rope->AddImpulse({1, 0, 0});
    Steps(2);
    EXPECT_GT(rope->particles()[5].position.x, before + 0.01f);

    // Torn and mended: rebuilding from the elements joins the pieces again.
    rope->Tear(2);
    Steps(20);
    // Clearing the flag only edits the element. The pieces join once the constraints are built
    // from the elements again.
    rope->elements()[2].m_Torn = false;
    rope->RebuildConstraints();
    Steps(200);
    EXPECT_EQ(rope->GetPieces().size(), 1u);
    // The stretching scale of 1.5 survives the rebuild, so the end hangs 3 below the anchor and
    // not 2.
    EXPECT_NEAR(rope->particles().back().position.y, 5.0f - 3.0f, 0.2f);
}

TEST_F(Hanging, OverStretchedElementTearsByItself) {
    rope->m_Tearable = true;
    rope->m_TearStretch = 1.5f;
    int torn = -1;
    rope->onTorn = [&](int e) { torn = e; };
    Steps(5);
    // The item's ordinary weight must stay under the limit of 1.5, or the yank below would prove
    // nothing.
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
    // Several frames run to show that the problem is reported once and not again on each step.
    t.Frames(5, 0.02f);
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_EQ(t.errors[0], "Rope 'Empty': has no elements (m_ElementCount is 0)");
    EXPECT_TRUE(rope->GetPieces().empty());
    // Calls on an empty rope do nothing and stay silent; the count of 2 errors further down would
    // reveal an extra one.
    rope->AddImpulse({1, 0, 0});
    EXPECT_FALSE(rope->Tear(0));

    auto* other = GameObject::Create("Bad")->AddComponent<Rope>();
    other->m_ElementCount = 3;
    other->Build();
    // Three elements make four particles, numbered 0 to 3, so 99 points past the end.
    other->elements()[1].m_Particle2 = 99;
    other->RebuildConstraints();
    ASSERT_EQ(t.errors.size(), 2u);
    EXPECT_EQ(t.errors[1], "Rope 'Bad': element 1 joins particles 1 and 99, but the rope has 4 particles; it is left out");
    t.Frames(5, 0.02f);
    // A scale of 0 would leave no length, so it is refused and the previous value 1 stays.
    other->stretchingScale(0);
    EXPECT_EQ(other->stretchingScale(), 1.0f);
}
