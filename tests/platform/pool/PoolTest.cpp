/*
 * Drives the object pool through its public calls: a template is built, Spawn hands out a copy,
 * Recycle or RecycleAll takes copies back, and the pooled and spawned counts tell where they
 * stand. Two small components act as content: one counts its hooks and resets itself on enable,
 * the other calls back into the pool from inside OnEnable. The second is steered by static
 * members, since the pool makes the copies. A TestRuntime is set up before any object is created;
 * it steps frames and holds the logged warnings and errors.
 */
#include <gtest/gtest.h>

#include "platform/pool/Pools.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "support/TestRuntime.h"

using namespace eng;
using testing_support::TestRuntime;

namespace {

// A projectile whose per-shot state is set again on every enable.
struct PooledShot : Component {
    float m_Range = 10;
    // Starts at a value OnEnable never writes, so a later 0 proves that the hook ran.
    float travelled = -1;
    int created = 0, enabledCount = 0;
    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("m_Range", m_Range);
    }
    void OnCreate() override { ++created; }
    void OnEnable() override {
        ++enabledCount;
        travelled = 0;
    }
};
ENG_REGISTER_TYPE(PooledShot, "PooledShot");

// Goes straight back to its pool when enabled, or spawns one more of its own template.
struct SelfRecycling : Component {
    // Static values outlive a test, so a test sets this before it spawns.
    static inline bool recycle = true;
    static inline const GameObject* spawnFromEnable = nullptr;
    void OnEnable() override {
        if (recycle) Pools::Recycle(gameObject());
        if (const GameObject* o = spawnFromEnable) {
            // Cleared before the nested Spawn, because the new copy runs this same hook and would
            // otherwise spawn without end.
            spawnFromEnable = nullptr;
            Pools::Spawn(o, {0, 0, 0});
        }
    }
};
ENG_REGISTER_TYPE(SelfRecycling, "SelfRecycling");

} // namespace

TEST(Pool, RecycledObjectIsReusedAndRunsItsEnableHookAgain) {
    TestRuntime t;
    GameObject* original = GameObject::Create("Shot");
    original->AddComponent<PooledShot>()->m_Range = 25;
    original->SetActive(false);

    GameObject* a = Pools::Spawn(original, {1, 2, 3});
    ASSERT_NE(a, nullptr);
    auto* shot = a->GetComponent<PooledShot>();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform()->position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(shot->m_Range, 25.0f);
    EXPECT_EQ(shot->enabledCount, 1);
    // Dirties the copy so that reuse shows: the second enable has to bring 7 back to 0, while
    // created stays at 1.
    shot->travelled = 7;

    Pools::Recycle(a);
    Pools::Recycle(a); // twice is once
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(Pools::CountPooled(original), 1);
    EXPECT_EQ(Pools::CountSpawned(original), 0);

    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    GameObject* b = Pools::Spawn(original, {4, 5, 6}, turn);
    EXPECT_EQ(b, a) << "the same object comes back";
    EXPECT_EQ(shot->enabledCount, 2);
    EXPECT_EQ(shot->created, 1);
    EXPECT_EQ(shot->travelled, 0.0f) << "per-shot state set again";
    EXPECT_EQ(b->transform()->position(), glm::vec3(4, 5, 6));
    // Two unit quaternions for the same turn have a dot product of 1 or -1; this asks for the same
    // sign too.
    EXPECT_NEAR(glm::dot(b->transform()->rotation(), turn), 1.0f, 1e-5f);

    // A second spawn while the first is out makes a new copy; a destroyed waiting copy is skipped.
    GameObject* c = Pools::Spawn(original, {0, 0, 0});
    EXPECT_NE(c, b);
    EXPECT_EQ(Pools::CountSpawned(original), 2);
    Pools::RecycleAll(original);
    EXPECT_EQ(Pools::CountPooled(original), 2);
    Object::Destroy(b);
    // The destroy takes effect with the frame. Of the two waiting copies only c is left, so the
    // spawn below must return it.
    t.Frames(1);
    EXPECT_EQ(Pools::CountPooled(original), 1);
    EXPECT_EQ(Pools::Spawn(original, {0, 0, 0}), c);

    // Objects no pool made are left alone with one warning; a missing template is one error.
    GameObject* stray = GameObject::Create("Stray");
    Pools::Recycle(stray);
    t.Frames(1);
    EXPECT_EQ(GameObject::Find("Stray"), stray);
    EXPECT_TRUE(stray->activeSelf());
    EXPECT_EQ(t.warnings, (std::vector<std::string>{"Pools.Recycle: 'Stray' was not made by a pool; left as it is"}));
    EXPECT_EQ(Pools::Spawn(nullptr, {0, 0, 0}), nullptr);
    EXPECT_EQ(t.errors, (std::vector<std::string>{"Pools.Spawn: no template to spawn"}));
}

TEST(Pool, CreatePoolPrefillsInactiveCopies) {
    TestRuntime t;
    GameObject* original = GameObject::Create("Fx");
    original->AddComponent<PooledShot>();
    Pools::CreatePool(original, 4);
    EXPECT_EQ(Pools::CountPooled(original), 4);
    GameObject* a = Pools::Spawn(original, {0, 0, 0});
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(Pools::CountPooled(original), 3);
    EXPECT_TRUE(Pools::IsSpawned(a));
}

TEST(Pool, AnObjectRecyclingItselfInItsEnableHookGoesBackToThePool) {
    TestRuntime t;
    GameObject* original = GameObject::Create("Blink");
    original->SetActive(false);
    original->AddComponent<SelfRecycling>();
    SelfRecycling::recycle = true;
    for (int round = 0; round < 2; ++round) { // first spawn makes the copy, the second reuses it
        GameObject* a = Pools::Spawn(original, {0, 0, 0});
        // Spawn still returns the object, though its own hook has already put it back and it is
        // inactive.
        ASSERT_NE(a, nullptr) << round;
        t.Frames(1);
        EXPECT_FALSE(a->isDestroyPending()) << round;
        EXPECT_FALSE(a->activeSelf()) << round;
        EXPECT_EQ(Pools::CountSpawned(original), 0) << round;
        EXPECT_EQ(Pools::CountPooled(original), 1) << round;
        EXPECT_FALSE(Pools::IsSpawned(a)) << round;
    }

    // A spawn from inside a spawn's enable hook: two copies out, each counted once.
    SelfRecycling::recycle = false;
    SelfRecycling::spawnFromEnable = original;
    // The one waiting copy goes out as b, and the spawn from its hook finds the pool empty and
    // makes another: two out, none waiting.
    GameObject* b = Pools::Spawn(original, {0, 0, 0});
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(Pools::CountSpawned(original), 2);
    EXPECT_EQ(Pools::CountPooled(original), 0);
    Pools::RecycleAll(original);
    EXPECT_EQ(Pools::CountPooled(original), 2);
    EXPECT_TRUE(t.warnings.empty());
}
