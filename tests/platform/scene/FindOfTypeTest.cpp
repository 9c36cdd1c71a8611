#include <gtest/gtest.h>

#include "platform/scene/Find.h"
#include "platform/scene/FrameRateCounter.h"
#include "platform/scene/GameObject.h"
#include "support/TestRuntime.h"

using namespace eng;

namespace {
struct Shape : Component {};
struct Round : Shape {};
struct Ball final : Round {};
struct Crate : Shape {};
struct Mixin {
    virtual ~Mixin() = default;
};
struct Tagged : Component, Mixin {};
} // namespace

// Searches remember per dynamic type whether it is the sought one; every base, every order of
// asking and a second base next to the component one must still give the right objects.
TEST(FindOfType, AnswersByDynamicTypeWhateverIsAskedFirst) {
    testing_support::TestRuntime t;
    GameObject* root = GameObject::Create("Root");
    auto* ball = root->AddComponent<Ball>();
    GameObject* child = GameObject::Create("Child", root->transform());
    auto* crate = child->AddComponent<Crate>();
    auto* round = child->AddComponent<Round>();
    auto* tagged = child->AddComponent<Tagged>();

    EXPECT_EQ(FindObjectsOfType<Ball>(), (std::vector<Ball*>{ball}));
    EXPECT_EQ(FindObjectsOfType<Round>(), (std::vector<Round*>{ball, round}));
    EXPECT_EQ(FindObjectsOfType<Shape>(), (std::vector<Shape*>{ball, crate, round}));
    EXPECT_EQ(FindObjectsOfType<Crate>(), (std::vector<Crate*>{crate}));
    EXPECT_EQ(FindObjectsOfType<Mixin>(), (std::vector<Mixin*>{tagged}));
    // Asked again, now from the cached answers.
    EXPECT_EQ(FindObjectsOfType<Round>(), (std::vector<Round*>{ball, round}));
    EXPECT_EQ(FindObjectOfType<Crate>(), crate);
    EXPECT_EQ(FindObjectsOfTypeIn<Shape>(root->scene()).size(), 3u);
    EXPECT_TRUE(FindObjectsOfTypeIn<Shape>(nullptr).empty());
}

// The window asks every frame for the counter to show; it answers from the live counters and
// goes to the scenes' order only when several want to be seen.
TEST(FindOfType, TheShownFrameRateCounterIsTheFirstThatWantsToBeSeen) {
    testing_support::TestRuntime t;
    EXPECT_EQ(FrameRateCounter::Visible(), nullptr);
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    auto* late = second->AddComponent<FrameRateCounter>();
    auto* early = first->AddComponent<FrameRateCounter>();
    early->show(false);
    EXPECT_EQ(FrameRateCounter::Visible(), late);
    early->show(true);
    EXPECT_EQ(FrameRateCounter::Visible(), early) << "scene order, not the order of creation";
    first->SetActive(false);
    EXPECT_EQ(FrameRateCounter::Visible(), late);
    late->enabled(false);
    EXPECT_EQ(FrameRateCounter::Visible(), nullptr);
}
