#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "combat/BuggyLevelObstacle.h"
#include "combat/BuggyLevelObstacleHealth.h"
#include "combat/EnemyHealth.h"
#include "combat/HealthFixer.h"
#include "combat/ImpactEffect.h"
#include "combat/Projectile.h"
#include "combat/Weapon.h"
#include "data/PlayerData.h"
#include "data/RemoteVariables.h"
#include "platform/assets/Resources.h"
#include "platform/pool/Pools.h"
#include "platform/scene/Find.h"
#include "runner/RunnerWorld.h"

using namespace eng;

namespace {
struct Blocks : RunnerWorld {
    HealthFixer* fixer = nullptr;
    std::vector<BuggyLevelObstacleHealth*> blocks;

    // A group of blocks in child order; 'L' a locker, 'B' a basic block.
    void Group(const std::string& kinds) {
        auto* parent = GameObject::Create("Blocks");
        parent->transform()->position({0, 0, 500});
        fixer = parent->AddComponent<HealthFixer>();
        fixer->_basicObstacleColumnCount = 3;
        fixer->_basicObstacleHealthStartValue = 10;
        fixer->_basicObstacleHealthAdditionValue = 5;
        fixer->_lockerObstacleHealthStartValue = 20;
        fixer->_lockerObstacleHealthAdditionValue = 10;
        for (char k : kinds) {
            auto* go = GameObject::Create(std::string(1, k), parent->transform());
            go->tag("BuggyObstacle");
            auto* data = go->AddComponent<BuggyLevelObstacle>();
            data->_obstacleType = k == 'L' ? BuggyLevelObstacle::ObstacleType::Locker : BuggyLevelObstacle::ObstacleType::BasicObstacle;
            auto* capsule = go->AddComponent<CapsuleCollider>();
            capsule->m_IsTrigger = true;
            auto* h = go->AddComponent<BuggyLevelObstacleHealth>();
            h->_buggyLevelObstacle = data;
            h->_collider = capsule;
            h->_healthText = GameObject::Create("Text", go->transform())->AddComponent<Text>();
            blocks.push_back(h);
        }
        fixer->GetHealth();
    }
    std::vector<float> Healths() const {
        std::vector<float> out;
        for (auto* b : blocks) out.push_back(b->_maxHealth);
        return out;
    }
};
} // namespace

// Three columns from 10 adding 5 a row: lockers between the basic blocks take their own
// growing health and do not shift the rows; the multiplier scales every block, and a count
// past the end of its list uses the last entry.
TEST_F(Blocks, HealthGrowsRowByRowAndLockersDoNotCountTowardTheRows) {
    Group("BBLBBBLB");
    Frames(1);
    Raise("LevelSetupEnd");
    EXPECT_EQ(Healths(), (std::vector<float>{10, 10, 20, 10, 15, 15, 30, 15}));
    EXPECT_EQ(blocks[4]->_healthText->text(), "15");
    EXPECT_EQ(blocks[2]->_healthText->text(), "20") << "round tens are written out, not in exponent form";
    EXPECT_EQ(blocks[6]->_healthText->text(), "30");
    EXPECT_FLOAT_EQ(blocks[4]->_currentHealth, 15);

    auto& rv = Vantorix::Data::Remote::RemoteVariables::Instance()->m_Parameters;
    rv.m_CompletedLevelBuggyObstacleHealthMultiplier = {1.25f};
    fixer->_isObstacleHealthFixed = true;
    fixer->_obstacleFixedHealth = 9;
    fixer->_isLockerHealthFixed = true;
    fixer->_lockerFixedHealth = 2;
    Raise("LevelSetupEnd");
    EXPECT_EQ(Healths(), (std::vector<float>{11.25f, 11.25f, 2.5f, 11.25f, 11.25f, 11.25f, 2.5f, 11.25f}));
    EXPECT_EQ(blocks[0]->_healthText->text(), "11.25");

    fixer->_basicObstacleColumnCount = 0; // a broken row size still gives every block a health
    fixer->_isObstacleHealthFixed = false;
    Raise("LevelSetupEnd");
    EXPECT_FLOAT_EQ(blocks[1]->_maxHealth, 15 * 1.25f);
    EXPECT_TRUE(t.errors.empty());
}

// After the first pass of the level list the blocks grow on level by level, where the level
// multiplier has long stopped: never past the cap, never to an infinite or NaN health, and not
// at all without a growth.
TEST_F(Blocks, PastTheFirstPassOfTheLevelListBlocksGrowByLevelUpToTheCap) {
    t.Write("Resources/Programming/Assets/PlayerData.asset.json", R"({"type": "PlayerData"})");
    eng::Resources::Rescan();
    auto* pd = eng::Resources::Load<Vantorix::Data::Local::PlayerData>("Programming/Assets/PlayerData");
    ASSERT_NE(pd, nullptr);
    auto* rv = Vantorix::Data::Remote::RemoteVariables::Instance();
    rv->m_LevelOrderData.m_LevelList = {"A", "B", "C", "D"};
    auto& p = rv->m_Parameters;
    p.m_CompletedLevelBuggyObstacleHealthMultiplier = {1, 1.5f};
    pd->m_Data->m_CompletedLevelCount = 1; // the last entry: 1.5
    Group("B");
    Frames(1);
    struct Case {
        int levelIndex;
        float growth, cap, health;
    };
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : std::vector<Case>{{3, 0.5f, 1000, 15}, // the last level of the first pass
                                           {4, 0.5f, 1000, 22.5f},
                                           {6, 0.5f, 1000, 50.625f},
                                           {6, 0.5f, 2, 30},
                                           {6, 0, 1000, 15},
                                           {6, nan, 1000, 15},
                                           {6, 0.5f, nan, 15},
                                           {2000000000, 0.5f, 1000, 15000},
                                           {2000000000, 0.5f, inf, 1.5e31f}}) {
        SCOPED_TRACE(c.levelIndex);
        SCOPED_TRACE(c.growth);
        pd->m_Data->m_CurrentLevelIndex = c.levelIndex;
        p.m_BonusBlockHealthGrowthPerLevel = c.growth;
        p.m_BonusBlockHealthMultiplierMax = c.cap;
        Raise("LevelSetupEnd");
        EXPECT_NEAR(blocks[0]->_maxHealth, c.health, c.health * 1e-5f);
        EXPECT_TRUE(std::isfinite(blocks[0]->_maxHealth));
    }
}

// A fatal hit plays the hit and dies once: the collider goes off, later hits change nothing.
TEST_F(Blocks, ABlockDiesOnceOnItsFatalHit) {
    Group("B");
    Frames(1);
    blocks[0]->SetMaxHealth(3);
    blocks[0]->TakeDamage(1.5f);
    EXPECT_EQ(blocks[0]->_healthText->text(), "2");
    blocks[0]->TakeDamage(1.5f);
    EXPECT_TRUE(blocks[0]->isDead());
    EXPECT_FALSE(blocks[0]->_collider->enabled());
    blocks[0]->TakeDamage(5);
    EXPECT_FLOAT_EQ(blocks[0]->_currentHealth, 0) << "a dead block takes no more damage";
}

// The hit effects of a long run come from a few pooled copies: each goes back to its pool after
// its lifetime, so the count of live effects does not grow with the hits.
TEST_F(Blocks, HitEffectsAreRecycledNotLeftBehind) {
    Group("B");
    Frames(1);
    blocks[0]->SetMaxHealth(1e6f);
    const GameObject* fx = SceneManager::GetTemplate("Effects/Impact");
    ASSERT_NE(fx, nullptr);
    for (int shot = 0; shot < 40; ++shot) {
        GameObject* go = eng::Pools::Spawn(SceneManager::GetTemplate("Projectiles/Stone"), {0, 1, 497}, glm::quat(1, 0, 0, 0));
        auto* p = go->GetComponent<Projectile>();
        p->_speed = 20;
        p->_maxRange = 10;
        Frames(15); // 0.3 s: the shot hits, its effect plays
        EXPECT_LE(Pools::CountSpawned(fx), 3) << "shot " << shot;
    }
    EXPECT_LT(blocks[0]->_currentHealth, 1e6f) << "the shots landed";
    EXPECT_LE(Pools::CountSpawned(fx) + Pools::CountPooled(fx), 4);
    Frames(40);
    EXPECT_EQ(Pools::CountSpawned(fx), 0);
}

// A hand weapon running into an enemy bumps it and costs the crash years; an "Enemy" without
// enemy health is warned about once and changes nothing.
TEST_F(Blocks, AHandWeaponBumpsEnemiesAndPassesOverOnesWithoutHealth) {
    auto* weapon = GameObject::Create("HandWeapon")->AddComponent<Weapon>();
    auto* bare = GameObject::Create("Scarecrow");
    bare->tag("Enemy");
    bare->transform()->position({0, 0, 600});
    auto* enemy = GameObject::Create("Enemy");
    enemy->tag("Enemy");
    enemy->transform()->position({0, 0, 700});
    auto* health = enemy->AddComponent<EnemyHealth>();
    Frames(1);
    stats->_collectedYear = 20;
    weapon->OnTriggerEntered(*bare->AddComponent<BoxCollider>());
    ASSERT_EQ(t.warnings.size(), 1u);
    EXPECT_NE(t.warnings[0].find("Scarecrow"), std::string::npos);
    EXPECT_EQ(stats->_collectedYear, 20);
    weapon->OnTriggerEntered(*enemy->AddComponent<BoxCollider>());
    EXPECT_EQ(health->_bumpTimes, 1);
    EXPECT_EQ(stats->_collectedYear, 5);
    EXPECT_EQ(t.warnings.size(), 1u);
}
