/*
 * Checks how poolers fill, share, grow and tear down their stock of switched-off template copies.
 * The fixture makes poolers from one Coin template, and the tests take a copy out by switching it
 * on; switched off, it is free again. Poolers with the same name can share one pool, so the tests
 * compare what two of them see and what survives when one destroys its share. A frame is run after
 * each destruction before the references are checked.
 */
#include <gtest/gtest.h>

#include "combat/Projectile.h"
#include "platform/pool/Pools.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "pooling/ObjectPooler.h"
#include "support/TestRuntime.h"

using eng::GameObject;
using Vantorix::Plugins::Pool::ObjectPooler;

namespace {
struct Pooler : ::testing::Test {
    testing_support::TestRuntime t;
    GameObject* coin = nullptr;
    void SetUp() override {
        t.Write("templates/Coin.template.json", R"({"objects": [{"id": 1, "name": "Coin"}]})");
        coin = eng::SceneManager::GetTemplate("Coin");
        ASSERT_NE(coin, nullptr);
    }
    ObjectPooler* Make(const std::string& name, int size, bool share, bool expand = true, bool nest = true) {
        GameObject* go = GameObject::Create(name);
        // The pooler fills itself when it is first enabled, so the object stays off until the
        // fields are set; otherwise it would fill without its template and size.
        go->SetActive(false);
        auto* p = go->AddComponent<ObjectPooler>();
        p->ObjectToPool = coin;
        p->PoolSize = size;
        p->MutualizeWaitingPools = share;
        p->PoolCanExpand = expand;
        p->NestWaitingPool = nest;
        go->SetActive(true); // filled when created
        return p;
    }
};
} // namespace

TEST_F(Pooler, FillsSharesGrowsAndNamesItsCopies) {
    ObjectPooler* a = Make("Coins", 20, true);
    ASSERT_EQ(a->pooledObjects().size(), 20u);
    EXPECT_EQ(a->pooledObjects()[0]->name(), "Coin-0");
    EXPECT_EQ(a->pooledObjects()[19]->name(), "Coin-19");
    EXPECT_EQ(a->waitingPool()->name(), "[SimpleObjectPooler] Coins");
    EXPECT_TRUE(eng::Pools::IsPoolMade(a->pooledObjects()[3].get())) << "the copies come from the engine's pool";
    EXPECT_EQ(a->pooledObjects()[3]->transform()->parent(), a->waitingPool()->transform());
    EXPECT_FALSE(a->pooledObjects()[3]->activeSelf());

    // Only the copies are shared: this pooler may not grow while the first still may, which the
    // requests below tell apart.
    ObjectPooler* b = Make("Coins", 20, true, false);
    EXPECT_EQ(b->m_Pool(), a->m_Pool());
    EXPECT_EQ(b->pooledObjects().size(), 20u);
    EXPECT_EQ(a->m_Pool()->PooledGameObjects.size(), 20u) << "the second finds them all and makes none";

    for (int i = 0; i < 20; ++i) {
        GameObject* got = b->GetPooledObject();
        ASSERT_NE(got, nullptr);
        EXPECT_FALSE(got->activeSelf());
        // A copy counts as free while it is switched off. Without this line the pooler could hand
        // out the same coin again and never run out.
        got->SetActive(true);
    }
    EXPECT_EQ(b->GetPooledObject(), nullptr) << "all out and no growing";
    // The shared pool is used up, but this pooler may grow, so it makes a 21st copy; numbering
    // from 0 makes that Coin-20.
    GameObject* extra = a->GetPooledObject();
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(extra->activeSelf());
    EXPECT_EQ(extra->name(), "Coin-20");

    GameObject* bare = GameObject::Create("NoTemplate");
    bare->SetActive(false);
    auto* empty = bare->AddComponent<ObjectPooler>();
    bare->SetActive(true);
    EXPECT_EQ(empty->m_Pool(), nullptr) << "nothing made without a template";
    EXPECT_EQ(empty->GetPooledObject(), nullptr);
    EXPECT_EQ(t.warnings.size(), 1u);
}

// A pooler that goes away takes only what it made; the copies and the waiting pool another
// pooler still uses stay. Recycling a held copy just switches it off for its holder.
TEST_F(Pooler, NothingDestroysAnObjectItDidNotMake) {
    ObjectPooler* a = Make("Shared", 3, true);
    ObjectPooler* b = Make("Shared", 5, true);
    // Three copies are found and two are made, so index 0 belongs to the first pooler and index 4
    // to the second.
    ASSERT_EQ(b->pooledObjects().size(), 5u);
    const eng::Ref<GameObject> ofA = a->pooledObjects()[0];
    const eng::Ref<GameObject> ofB = b->pooledObjects()[4];
    b->DestroyObjectPool();
    t.Frames(1);
    EXPECT_TRUE(ofA) << "made by the other pooler";
    EXPECT_FALSE(ofB);
    EXPECT_TRUE(a->waitingPool()) << "still holds the other's copies";
    EXPECT_EQ(a->m_Pool()->PooledGameObjects.size(), 3u);

    GameObject* out = a->GetPooledObject();
    out->SetActive(true);
    eng::Pools::Recycle(out);
    EXPECT_FALSE(out->activeSelf());
    EXPECT_EQ(a->GetPooledObject(), out) << "back with its holder, not given to anyone else";
    // A recycled copy that a pooler holds must not also enter the engine's free list, or two
    // owners could hand out the same object.
    EXPECT_EQ(eng::Pools::CountPooled(coin), 0);

    // A shot put in a scene by hand ends its flight switched off, not destroyed.
    GameObject* shot = GameObject::Create("Shot");
    shot->AddComponent<Projectile>()->ProjectileDestroy();
    t.Frames(1);
    const eng::Ref<GameObject> kept = shot;
    EXPECT_TRUE(kept);
    EXPECT_FALSE(shot->activeSelf());
}

// Without nesting the copies stay at the root; without sharing, a second pooler of the same
// name fills a waiting pool of its own, and destroying one leaves the other's copies.
TEST_F(Pooler, UnnestedAndUnsharedPoolsKeepToThemselves) {
    ObjectPooler* a = Make("Sparks", 3, false, true, false);
    ASSERT_EQ(a->m_Pool()->PooledGameObjects.size(), 3u);
    for (auto& o : a->m_Pool()->PooledGameObjects) EXPECT_EQ(o->transform()->parent(), nullptr) << o->name();
    ObjectPooler* b = Make("Sparks", 2, false);
    EXPECT_NE(b->m_Pool(), a->m_Pool());
    EXPECT_EQ(b->m_Pool()->PooledGameObjects.size(), 2u);

    // The reference turns false once its object is destroyed, so it can still be tested after the
    // pool is gone.
    const eng::Ref<GameObject> firstCopy = a->pooledObjects()[0];
    a->DestroyObjectPool();
    t.Frames(1);
    EXPECT_EQ(a->m_Pool(), nullptr);
    EXPECT_FALSE(firstCopy) << "the pool's copies go with it";
    EXPECT_TRUE(b->m_Pool()->PooledGameObjects[0]) << "the other pool keeps its own";
    EXPECT_EQ(a->GetPooledObject()->name(), "Coin-0") << "a destroyed pool starts again on the next request";
}
