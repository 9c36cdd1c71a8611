#include <gtest/gtest.h>

#include "merge/MergeWorld.h"

namespace {
using ExitFigure = MergeWorld;
} // namespace

// What the exit run's gates change on the figure is summed per stat; a gate that changes none
// of them (years) and a gate passed before any weapon is mounted add nothing.
TEST_F(ExitFigure, GateChangesOnTheMountedWeaponsAreSummedPerStat) {
    const auto pass = [&](EGateType type, float value) {
        stats->GateInteracted(type, value);
        figure->GateInteracted(type);
    };
    pass(EGateType::AdditionalBullet, 1); // nothing mounted yet
    EXPECT_EQ(figure->GateStatChanges().bullets, 0);

    Put(MergeableItemType::Weapon, 1, 0);
    area->Setup();
    Raise("SimulationFinished");
    HandWeaponController* weapon = figure->m_SlotList[0]->m_Weapon.get();
    ASSERT_NE(weapon, nullptr);
    const int bullets = weapon->m_BulletCount;
    const float range = weapon->m_Range, rate = weapon->m_FireRate;

    pass(EGateType::Year, 10);
    pass(EGateType::Range, 5);
    pass(EGateType::AdditionalBullet, 2);
    pass(EGateType::Range, -2);
    pass(EGateType::FireRate, 1);
    const auto& c = figure->GateStatChanges();
    EXPECT_EQ(c.bullets, 2);
    EXPECT_EQ(weapon->m_BulletCount, bullets + 2);
    EXPECT_FLOAT_EQ(c.range, 3.0f);
    EXPECT_FLOAT_EQ(c.range, weapon->m_Range - range);
    EXPECT_FLOAT_EQ(c.fireRate, weapon->m_FireRate - rate);
    EXPECT_GT(c.fireRate, 0.0f);
}
