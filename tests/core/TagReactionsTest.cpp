#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TagReactions.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "support/TestRuntime.h"

using Vantorix::Core::TagReactions;

namespace {
eng::Collider* Tagged(const std::string& tag, int layer = 0) {
    eng::GameObject* go = eng::GameObject::Create(tag.empty() ? "Untagged" : tag);
    go->tag(tag);
    go->layer(layer);
    return go->AddComponent<eng::BoxCollider>();
}
} // namespace

// One look-up a contact: the tag's reaction runs, a later one for a tag replaces the earlier,
// and contacts of other tags or outside the layers are left alone.
TEST(TagReactions, RunsTheReactionOfTheTagOnly) {
    testing_support::TestRuntime t{"tags"};
    std::vector<std::string> ran;
    TagReactions table;
    table.On("Gate", [&](eng::Collider&) { ran.push_back("gate"); })
        .On("Enemy", [&](eng::Collider&) { ran.push_back("first enemy"); })
        .On("Enemy", [&](eng::Collider& c) { ran.push_back("enemy " + c.gameObject()->name()); });
    EXPECT_TRUE(table.Dispatch(*Tagged("Gate")));
    EXPECT_TRUE(table.Dispatch(*Tagged("Enemy")));
    EXPECT_FALSE(table.Dispatch(*Tagged("gate"))) << "tags compare exactly";
    EXPECT_FALSE(table.Dispatch(*Tagged("")));
    EXPECT_EQ(ran, (std::vector<std::string>{"gate", "enemy Enemy"}));

    table.layers = 1 << 3;
    EXPECT_FALSE(table.Accepts(*Tagged("Gate", 2)));
    EXPECT_TRUE(table.Accepts(*Tagged("Gate", 3)));
}

// A reaction may rebuild the very table that called it.
TEST(TagReactions, AReactionMayChangeItsTable) {
    testing_support::TestRuntime t{"tags"};
    TagReactions table;
    int runs = 0;
    table.On("Gate", [&](eng::Collider&) {
        ++runs;
        table.Clear();
        table.On("Other", [](eng::Collider&) {});
    });
    eng::Collider* gate = Tagged("Gate");
    EXPECT_TRUE(table.Dispatch(*gate));
    EXPECT_FALSE(table.Dispatch(*gate));
    EXPECT_EQ(runs, 1);
}
