#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/ObjectTable.h"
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

namespace {
// The scene walk the index stands in for: what a search must give, in this order.
template <class T>
std::vector<T*> Walked(bool includeInactive, const Scene* only = nullptr) {
    std::vector<T*> out;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) {
        const Scene* s = SceneManager::GetSceneAt(i);
        if (only && s != only) continue;
        for (GameObject* root : s->GetRootGameObjects()) detail::CollectOfType<T>(root, includeInactive, &out, nullptr);
    }
    return out;
}
} // namespace

// Searches go by an index of components by type and put what they find in scene order. Over a
// tree that keeps changing (objects made, moved, reordered, switched off and on, destroyed,
// components added and removed, a second scene, pooled objects parked under an inactive root)
// they must give what the walk gives, in the walk's order.
TEST(FindOfType, TheIndexGivesWhatTheWalkGivesWhileTheTreeChanges) {
    testing_support::TestRuntime t;
    Scene* second = SceneManager::CreateScene("Second");
    ASSERT_NE(second, nullptr);
    std::vector<Handle> objects; // destroying an object frees its children too
    const auto live = [&] {
        std::erase_if(objects, [](Handle h) { return !ObjectTable::Lookup(h); });
        return objects.size();
    };
    GameObject* pool = GameObject::Create("Pool");
    pool->SetActive(false);
    // Plenty of other components, so that the index is the way searches go.
    for (int i = 0; i < 40; ++i) objects.push_back(GameObject::Create("Filler")->handle());
    for (int i = 0; i < 600; ++i) GameObject::Create("Scenery", pool->transform());
    uint64_t seed = 12345;
    const auto next = [&](uint64_t n) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<size_t>((seed >> 33) % n);
    };
    const auto check = [&](int round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (bool inactive : {false, true}) {
            EXPECT_EQ(FindObjectsOfType<Shape>(inactive), Walked<Shape>(inactive));
            EXPECT_EQ(FindObjectsOfType<Ball>(inactive), Walked<Ball>(inactive));
            EXPECT_EQ(FindObjectsOfType<Mixin>(inactive), Walked<Mixin>(inactive));
            EXPECT_EQ(FindObjectsOfTypeIn<Round>(second, inactive), Walked<Round>(inactive, second));
        }
        const auto walked = Walked<Crate>(false);
        EXPECT_EQ(FindObjectOfType<Crate>(), walked.empty() ? nullptr : walked.front());
    };
    for (int round = 0; round < 300; ++round) {
        auto* some = static_cast<GameObject*>(ObjectTable::Lookup(objects[next(live())]));
        switch (next(9)) {
        case 0: {
            GameObject* go = GameObject::Create("Made", next(3) == 0 ? nullptr : some->transform());
            if (next(2)) go->AddComponent<Crate>();
            go->AddComponent<Ball>();
            objects.push_back(go->handle());
            break;
        }
        case 1:
            if (next(2)) some->AddComponent<Round>();
            else some->AddComponent<Tagged>();
            break;
        case 2: some->SetActive(!some->activeSelf()); break;
        case 3: {
            auto* other = static_cast<GameObject*>(ObjectTable::Lookup(objects[next(objects.size())]));
            if (!other->transform()->IsChildOf(some->transform())) other->transform()->SetParent(some->transform());
            break;
        }
        case 4: some->transform()->SetSiblingIndex(static_cast<int>(next(4))); break;
        case 5:
            if (!some->transform()->parent()) SceneManager::MoveGameObjectToScene(some, next(2) ? second : SceneManager::GetActiveScene());
            break;
        case 6: some->transform()->SetParent(next(2) ? pool->transform() : nullptr); break;
        case 7:
            if (auto* shape = some->GetComponent<Shape>()) t.rt().DestroyNow(shape);
            break;
        case 8:
            if (objects.size() > 20 && some != pool) t.rt().DestroyNow(some);
            break;
        }
        check(round);
    }
}
