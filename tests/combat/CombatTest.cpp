/*
 * Tests shooting from the angles of a fan down to the hit. Shots are spawned from the pool with
 * the test's speed and range, blocks stand in their path as triggers, and physics steps then move,
 * hit or end them. Gates and crashes add up in the shared stats, from which the hand weapon works
 * out its range, bullet count and rate. The last test checks the shape of the models.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "combat/FanAngles.h"
#include "combat/HandWeaponController.h"
#include "combat/IDamagable.h"
#include "combat/PlayerIncrementalController.h"
#include "combat/Projectile.h"
#include "combat/WeaponPointPositioner.h"
#include "platform/assets/Resources.h"
#include "platform/pool/Pools.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Find.h"
#include "runner/RunnerWorld.h"

using namespace eng;

namespace {
struct Combat : RunnerWorld {
    // Speed and range are set before the next step runs, or the shot would fly with the template's
    // values. The quaternion is given w first, so this is no rotation and the shot flies along +z.
    Projectile* Fire(glm::vec3 from, float speed, float range) {
        GameObject* go = eng::Pools::Spawn(SceneManager::GetTemplate("Projectiles/Stone"), from, glm::quat(1, 0, 0, 0));
        auto* p = go->GetComponent<Projectile>();
        p->_speed = speed;
        p->_maxRange = range;
        return p;
    }
    GameObject* Block(const std::string& tag, glm::vec3 pos) {
        GameObject* go = GameObject::Create(tag);
        go->tag(tag);
        go->transform()->position(pos);
        auto* box = go->AddComponent<BoxCollider>();
        box->m_IsTrigger = true;
        box->size({3, 3, 0.5f});
        return go;
    }
    // The yaw of a shot in degrees, + to the right of +z.
    static float Yaw(const GameObject* go) {
        const glm::vec3 f = go->transform()->forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

// Keeps the sum and the number of hits apart, so one hit of 5 is not mistaken for two of 2.5.
struct Target : Component, IDamagable {
    float taken = 0;
    int hits = 0;
    void TakeDamage(float amount) override {
        taken += amount;
        ++hits;
    }
};
} // namespace

// Shots are numbered from the middle outwards, alternating sides. An odd fan starts at 0; an even
// one starts half a spacing off, so 4 shots at 10 degrees lie at 5, -5, 15 and -15 and neighbours
// stay 10 apart.
TEST(FanAngles, OddFansHaveACentreShotEvenFansStraddleIt) {
    struct Case {
        int count;
        float spacing;
        std::vector<float> angles;
    };
    for (const Case& c : std::vector<Case>{
             {1, 5, {0}}, {2, 5, {2.5f, -2.5f}}, {3, 5, {0, -5, 5}}, {4, 10, {5, -5, 15, -15}}, {5, 10, {0, -10, 10, -20, 20}}})
        for (int i = 0; i < c.count; ++i) EXPECT_FLOAT_EQ(FanAngle(i, c.count, c.spacing), c.angles[i]) << c.count << " shots, #" << i;
}

TEST(WeaponPoint, MapsTheRunnersSidewaysRangeAroundTheRestOffset) {
    using Vantorix::Game::WeaponPointPositioner;
    struct Case {
        float x, expect;
    };
    // Each side is stretched on its own between the rest offset and the edge: 5 gives 2 + 0.5 x 8
    // = 6, and -5 gives 2 - 0.5 x 12 = -4.
    for (const Case& c : std::vector<Case>{{-10, -10}, {0, 2}, {10, 10}, {5, 6}, {-5, -4}})
        EXPECT_FLOAT_EQ(WeaponPointPositioner::Map(c.x, 2), c.expect) << "runner x " << c.x;
}

TEST_F(Combat, GatesAndCrashesMoveTheCollectedStatsWithinTheirBounds) {
    struct Step {
        EGateType type;
        float value;
        float fireRate, range;
        int year, bullet;
    };
    // Each step builds on the one before and lists the totals after it, so the order matters. The
    // second would come to 1 - 3 = -2 and stops at 0; the last year crash starts from 10 and stops
    // at 0 rather than -5.
    const std::vector<Step> steps = {
        {EGateType::FireRate, 20, 1.0f, 0, 0, 0}, // 20 x 0.05
        {EGateType::FireRate, -60, 0, 0, 0, 0}, // never below 0
        {EGateType::Range, 5, 0, 5, 0, 0},
        {EGateType::Range, -8, 0, 0, 0, 0},
        {EGateType::Year, 40.9f, 0, 0, 40, 0}, // truncated
        {EGateType::Year, -15, 0, 0, 25, 0}, // a crash
        {EGateType::Year, -15, 0, 0, 10, 0},
        {EGateType::Year, -15, 0, 0, 0, 0}, // never below 0
        {EGateType::AdditionalBullet, 2, 0, 0, 0, 2},
        {EGateType::AdditionalBullet, -3, 0, 0, 0, -1}, // bullets have no lower bound
        {EGateType::Damage, 50, 0, 0, 0, -1},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        stats->GateInteracted(s.type, s.value);
        EXPECT_FLOAT_EQ(stats->_collectedFireRate, s.fireRate) << "step " << i;
        EXPECT_FLOAT_EQ(stats->_collectedRange, s.range) << "step " << i;
        EXPECT_EQ(stats->_collectedYear, s.year) << "step " << i;
        EXPECT_EQ(stats->GetBulletCount(), s.bullet) << "step " << i;
    }
    // No upgrade manager: the bought values read 0 and only the collected ones count.
    stats->_collectedFireRate = 1.5f;
    stats->_collectedRange = 4;
    stats->m_RangeMultiplier = 2;
    EXPECT_FLOAT_EQ(stats->GetFireRate(), 1.5f);
    EXPECT_FLOAT_EQ(stats->GetRange(), 8);
}

TEST_F(Combat, ProjectileExpiresOnTheStepItReachesItsRange) {
    // 50 units a second is exactly 1 unit a physics step.
    Projectile* p = Fire({0, 1, 0}, 50, 2);
    Frames(1);
    float lastAlive = -1;
    // A step measures first and moves after: measuring 1 the shot goes on to z 2, and measuring 2
    // it ends there. The limit of 10 keeps a shot that never ends from hanging the test.
    for (int i = 0; i < 10 && p->gameObject()->activeSelf(); ++i) {
        lastAlive = p->_distanceTraveled;
        Frames(1);
    }
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(lastAlive, 1) << "alive while short of its range";
    EXPECT_FLOAT_EQ(p->_distanceTraveled, 2) << "ends on the step that measures exactly its range";
    EXPECT_NEAR(p->transform()->position().z, 2, 1e-4) << "it does not move on the step it ends";

    // The pool hands the same object out again, with a fresh start point.
    Projectile* again = Fire({0, 1, 10}, 50, 2);
    EXPECT_EQ(again, p);
    EXPECT_FLOAT_EQ(again->_distanceTraveled, 0);
    // A start point left over from the first flight would put the new shot 10 units out at once,
    // past its range of 2.
    EXPECT_EQ(again->_initialPosition, glm::vec3(0, 1, 10));
}

TEST_F(Combat, ProjectileFliesThroughUntestedTagsAndDamagesOnce) {
    GameObject* coin = Block("Untagged", {0, 1, 3});
    GameObject* enemy = Block("Enemy", {0, 1, 8});
    auto* target = enemy->AddComponent<Target>();
    Projectile* p = Fire({0, 1, 0}, 25, 20);
    p->_damage = 2.5f;
    // At 0.5 units a step the shot meets the enemy's near face at z 7.75 after about 16 steps; the
    // remaining ones would show a second hit.
    Frames(40);
    EXPECT_EQ(target->hits, 1);
    EXPECT_FLOAT_EQ(target->taken, 2.5f);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_GT(p->_distanceTraveled, 6) << "passed the untagged block at z 3";
    (void)coin;
}

TEST_F(Combat, HandWeaponFiresFansAtItsRateAfterASecond) {
    auto* weapon = Spawn<HandWeaponController>("Weapons/HandWeapon", {0, 0, 0});
    ASSERT_NE(weapon, nullptr);
    auto* data = Resources::Load<_GameScripts::ShooterWeapon>("Combat/Weapons/ShooterStone");
    ASSERT_NE(data, nullptr);

    // Levels count from 0 here. A failed Setup logs one error and leaves the weapon unable to
    // fire.
    EXPECT_FALSE(weapon->Setup(7, data)) << "no model for level 8";
    EXPECT_EQ(t.errors.size(), 1u);
    EXPECT_FALSE(weapon->m_CanFire);

    stats->_collectedBullet = 2;
    stats->_collectedRange = 3;
    ASSERT_TRUE(weapon->Setup(0, data));
    EXPECT_FLOAT_EQ(weapon->m_Range, data->m_BaseRange + 3);
    EXPECT_EQ(weapon->m_BulletCount, 3);
    EXPECT_TRUE(weapon->m_WeaponObjectList[0]->gameObject()->activeSelf());
    weapon->m_FireRate = 2;
    Frames(45); // 0.9 s: nothing yet
    auto live = [] { return FindObjectsOfType<Projectile>().size(); };
    EXPECT_EQ(live(), 0u);
    // 55 frames at 50 a second are 1.1 s: past the first second, yet too soon for a second fan.
    Frames(10);
    ASSERT_EQ(live(), 3u) << "one fan of three";
    std::vector<float> yaws;
    for (auto* p : FindObjectsOfType<Projectile>()) {
        yaws.push_back(Yaw(p->gameObject()));
        EXPECT_FLOAT_EQ(p->_maxRange, weapon->m_Range);
    }
    // The search promises no fan order, so the angles are sorted from left to right.
    std::sort(yaws.begin(), yaws.end());
    EXPECT_NEAR(yaws[0], -5, 1e-3);
    EXPECT_NEAR(yaws[1], 0, 1e-3);
    EXPECT_NEAR(yaws[2], 5, 1e-3);

    // Rate clamps come from the runner player's bounds (0.3 .. 5 by default).
    stats->_collectedFireRate = 50;
    weapon->SetFireRate();
    EXPECT_FLOAT_EQ(weapon->m_FireRate, 5);
    stats->_collectedFireRate = 0;
    // The weapon keeps its rate as a stored value, so after a change to the stats or the asset
    // SetFireRate has to run again. Here 0.1 + 0 is raised to the lower bound.
    data->m_BaseFireRate = 0.1f;
    weapon->SetFireRate();
    EXPECT_FLOAT_EQ(weapon->m_FireRate, 0.3f);
    weapon->StopFiring();
    EXPECT_FALSE(weapon->m_CanFire);
}

// Long shots and the long hand-held weapons point the way they fly: a rod or capsule lying
// across the flight reads as a disc standing on the track.
TEST_F(Combat, LongShotAndWeaponModelsLieAlongTheFlightDirection) {
    struct Case {
        const char* templ;
        const char* part;
    };
    for (const Case& c : std::vector<Case>{{"Projectiles/Arrow", "Model"},
                                           {"Projectiles/Spear", "Model"},
                                           {"Projectiles/Bullet", "Model"},
                                           {"Projectiles/Laser", "Model"},
                                           {"Weapons/HandWeapon", "SpearModel/Part0"},
                                           {"Weapons/HandWeapon", "BowModel/Part1"},
                                           {"Weapons/HandWeapon", "MusketModel/Part0"},
                                           {"Weapons/HandWeapon", "BlasterModel/Part0"},
                                           {"Runner/RunnerPlayer", "SpearModel/Part0"},
                                           {"Runner/RunnerPlayer", "BowModel/Part1"},
                                           {"Runner/RunnerPlayer", "MusketModel/Part0"},
                                           {"Runner/RunnerPlayer", "BlasterModel/Part0"}}) {
        GameObject* proto = SceneManager::GetTemplate(c.templ);
        ASSERT_NE(proto, nullptr) << c.templ;
        GameObject* go = Instantiate(proto, glm::vec3(0), glm::quat(1, 0, 0, 0));
        Transform* part = go->transform()->Find(c.part);
        ASSERT_NE(part, nullptr) << c.templ << " " << c.part;
        auto* mesh = part->gameObject()->GetComponent<MeshRenderer>();
        ASSERT_NE(mesh, nullptr) << c.templ << " " << c.part;
        // With no rotation on the instance, z is the flight direction. A part 1 wide and 1 high
        // must be more than 1.5 long.
        const glm::vec3 size = mesh->bounds().size();
        EXPECT_GT(size.z, 1.5f * std::max(size.x, size.y))
            << c.templ << " " << c.part << ": " << size.x << " x " << size.y << " x " << size.z;
    }
}
