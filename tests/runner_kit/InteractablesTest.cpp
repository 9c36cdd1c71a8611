/*
 * Drives the things a runner can touch: coins, obstacles, gates in a row, numeric gates and colour
 * gates. Most tests build an interactable and a passing object with the fixture's helpers, then
 * call the trigger handler directly and look at colliders, looks and materials. The row test
 * instead moves a kinematic body through the scene, so that physics delivers the contact. Some
 * effects are delayed and need frames to pass before they show.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/assets/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "runner_kit/Collectible.h"
#include "runner_kit/ColorGate.h"
#include "runner_kit/Gate.h"
#include "runner_kit/NumericGate.h"
#include "runner_kit/Obstacle.h"
#include "runner_kit/Runner.h"
#include "support/TestRuntime.h"

using namespace Vantorix::RunnerGenerator;

namespace {
// A new fixture is built for each test, so the error list and the scene begin afresh and exact
// error counts can be checked.
struct Interactables : ::testing::Test {
    testing_support::TestRuntime t{"interactables"};

    // A passing object with a collider, a tag and a layer.
    eng::Collider* Mover(const std::string& tag, int layer = 0) {
        auto* go = eng::GameObject::Create(tag + "Mover");
        go->tag(tag);
        go->layer(layer);
        return go->AddComponent<eng::BoxCollider>();
    }
    // T must have m_Colliders, m_Container and m_InteractionTags. The look is a child object of
    // its own, so it can be hidden while the interactable itself stays active.
    template <class T>
    T* Make(const std::string& name, std::initializer_list<std::string> tags) {
        auto* go = eng::GameObject::Create(name);
        auto* c = go->AddComponent<eng::BoxCollider>();
        c->isTrigger(true);
        auto* i = go->AddComponent<T>();
        i->m_Colliders.emplace_back(c);
        i->m_Container = eng::GameObject::Create(name + "Look", go->transform());
        i->m_InteractionTags = tags;
        return i;
    }
};
} // namespace

TEST_F(Interactables, FiltersByTagAndLayer) {
    auto* coin = Make<Collectible>("Coin", {"Runner"});
    // The layers are a bit mask: 1 << 3 is 8 and admits layer 3, while layer 4 would need the bit
    // worth 16. Tag and layer must both match.
    coin->m_InteractionLayers = 1 << 3;
    EXPECT_FALSE(coin->IsValidInteraction(*Mover("Projectile", 3))) << "right layer, other tag";
    EXPECT_FALSE(coin->IsValidInteraction(*Mover("Runner", 4))) << "right tag, other layer";
    EXPECT_FALSE(coin->IsValidInteraction(*Mover("runner", 3))) << "tags are case-sensitive";
    EXPECT_TRUE(coin->IsValidInteraction(*Mover("Runner", 3)));
}

TEST_F(Interactables, HidesAfterTheDelayOnlyWhenAskedTo) {
    auto* coin = Make<Collectible>("Coin", {"Runner"});
    coin->m_DestroyOnInteraction = true;
    coin->m_DestroyDelay = 0.5f;
    auto* stays = Make<Collectible>("Stays", {"Runner"});
    auto* runner = Mover("Runner");
    t.Frames(1);
    // The delay of 0.5 s is 30 frames of 1/60 s. The first check comes after 27 frames, the second
    // after 33, so each has a few frames to spare on its side of the deadline.
    coin->OnTriggerEntered(*runner);
    stays->OnTriggerEntered(*runner);
    stays->OnTriggerEntered(*runner);
    t.Frames(27); // 0.45 s
    EXPECT_TRUE(coin->m_Container->activeSelf());
    EXPECT_TRUE(coin->m_Colliders[0]->enabled());
    t.Frames(6);
    EXPECT_FALSE(coin->m_Container->activeSelf());
    EXPECT_FALSE(coin->m_Colliders[0]->enabled());
    EXPECT_TRUE(coin->gameObject()->activeSelf()) << "only the look and the colliders go";
    EXPECT_TRUE(stays->m_Container->activeSelf());
    EXPECT_TRUE(stays->m_Colliders[0]->enabled());
}

TEST_F(Interactables, ObstacleSwitchesOffAtOnce) {
    auto* wall = Make<Obstacle>("Wall", {"Runner"});
    // The idle feedback sits on a child object, and the obstacle switches off that whole object,
    // not just the player component on it.
    auto* idleGo = eng::GameObject::Create("Idle", wall->transform());
    wall->m_IdleFeedback = idleGo->AddComponent<eng::FeedbackPlayer>();
    wall->OnTriggerEntered(*Mover("Runner"));
    EXPECT_FALSE(wall->m_Colliders[0]->enabled());
    EXPECT_FALSE(idleGo->activeSelf());
    EXPECT_TRUE(wall->m_Container->activeSelf()) << "not set to disappear";
}

TEST_F(Interactables, ARowCountsOncePerObjectInARealScene) {
    // Two gates of a row as trigger boxes; a kinematic runner moves through the left one.
    auto* left = Make<Gate>("Left", {"Runner", "Projectile"});
    auto* right = Make<Gate>("Right", {"Runner", "Projectile"});
    left->transform()->position({-1.5f, 0, 5});
    right->transform()->position({1.5f, 0, 5});
    // The link is a list on each gate, so both directions are set. A pass through the left gate is
    // recorded on the right one too, which is how the right one comes to refuse the same object.
    left->m_RelatedGates.emplace_back(right);
    right->m_RelatedGates.emplace_back(left);
    auto* runner = Mover("Runner");
    auto* body = runner->gameObject()->AddComponent<eng::Rigidbody>();
    body->m_IsKinematic = true;
    body->m_UseGravity = false;
    runner->transform()->position({-1.5f, 0, 0});
    // The runner goes from z 0 to 11.8 in steps of 0.2 and reaches the gates at z 5 on step 25.
    // Much longer steps could carry it over a trigger box between two frames without a contact.
    for (int i = 0; i < 60; ++i) {
        runner->transform()->position({-1.5f, 0, i * 0.2f});
        t.Frames(1);
    }
    ASSERT_EQ(left->m_InteractedObjects.size(), 1u) << "the runner passed the left gate";
    EXPECT_TRUE(right->HasInteracted(runner->gameObject()));
    EXPECT_FALSE(right->IsValidInteraction(*runner)) << "the sibling refuses the same runner";
    EXPECT_TRUE(right->IsValidInteraction(*Mover("Projectile"))) << "other objects still pass";
}

TEST_F(Interactables, NumericGateLabels) {
    struct Case {
        NumericGate::Operation op;
        float value;
        const char* label;
    };
    auto* gate = Make<NumericGate>("Num", {"Runner"});
    gate->m_TypeText = eng::GameObject::Create("Type")->AddComponent<eng::Text>();
    gate->m_NumericText = eng::GameObject::Create("Value")->AddComponent<eng::Text>();
    gate->m_GateType = "Damage";
    // The label is a sign followed by the value without trailing zeros: 2 gives "x2" and 1.5 gives
    // "+1.5". The last case casts 9 to an operation and expects the plus sign as the fallback.
    for (const Case& c : {Case{NumericGate::Operation::Multiply, 2, "x2"}, Case{NumericGate::Operation::Add, 1.5f, "+1.5"},
                          Case{NumericGate::Operation::Subtract, 3, "-3"}, Case{NumericGate::Operation::Divide, 4, "%4"},
                          Case{static_cast<NumericGate::Operation>(9), 1, "+1"}}) {
        gate->m_Operation = c.op;
        gate->m_Value = c.value;
        // The fields are written directly, so this call is what brings both texts up to date
        // before they are read.
        gate->OnSettingsEdited();
        EXPECT_EQ(gate->m_TypeText->text(), "Damage");
        EXPECT_EQ(gate->m_NumericText->text(), c.label);
    }
}

TEST_F(Interactables, ColorGateRecoloursSlotZeroOfTheRunnersRenderers) {
    auto* gate = Make<ColorGate>("Paint", {"Runner"});
    gate->m_RunnerColor = eng::Resources::CreateInstance<eng::Material>();
    auto* keep = eng::Resources::CreateInstance<eng::Material>();
    auto* root = eng::GameObject::Create("RunnerRoot");
    auto* r = root->AddComponent<Runner>();
    auto* body = eng::GameObject::Create("Body", root->transform());
    auto* mr = body->AddComponent<eng::MeshRenderer>();
    // Two slots are needed to see that the gate replaces slot 0 and leaves slot 1 holding the same
    // material as before.
    mr->m_Materials = {eng::Ref<eng::Material>(eng::Resources::CreateInstance<eng::Material>()), eng::Ref<eng::Material>(keep)};
    r->m_Renderers.emplace_back(mr);
    body->tag("Runner");
    auto* col = body->AddComponent<eng::BoxCollider>();
    gate->OnTriggerEntered(*col);
    EXPECT_EQ(mr->m_Materials[0].get(), gate->m_RunnerColor.get());
    EXPECT_EQ(mr->m_Materials[1].get(), keep);
    gate->m_InteractedObjects.clear();
    // This object stands alone with no Runner on it or above it. The count of one also shows that
    // the proper hit before it reported nothing.
    gate->OnTriggerEntered(*Mover("Runner"));
    EXPECT_EQ(t.errors.size(), 1u) << "a colour gate met by something outside a runner is reported";
}
