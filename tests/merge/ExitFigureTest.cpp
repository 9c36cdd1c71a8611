/*
 * Tests the figure that carries the merged weapons through the exit run: how it fills weapon and
 * buff slots, rereads stats at gates, stops firing and loses years in a crash. The stats object
 * holds the collected values and the figure copies them into its mounted weapons when told of a
 * gate, so a test changes the stats first and notifies the figure second.
 */
#include <gtest/gtest.h>

#include "combat/Weapon.h"
#include "merge/MergeWorld.h"
#include "platform/feedback/Feedback.h"

using namespace eng;

namespace {
using ExitFigure = MergeWorld;
} // namespace

TEST_F(ExitFigure, WeaponsFillTheSlotsInOrderEachShowingTheModelOfItsLevel) {
    // The levels are out of order on purpose, so the list compared below proves that slots are
    // filled by arrival and not sorted by level.
    for (int level : {3, 1, 6}) ASSERT_NE(figure->SpawnWeapon(level), nullptr) << level;
    EXPECT_EQ(figure->MountedLevels(), (std::vector<int>{3, 1, 6}));
    for (int i = 0; i < 3; ++i) {
        HandWeaponController* w = figure->m_SlotList[static_cast<size_t>(i)]->m_Weapon.get();
        EXPECT_EQ(w->transform()->parent(), figure->m_SlotList[static_cast<size_t>(i)]->transform());
        EXPECT_TRUE(w->m_CanFire);
    }
    EXPECT_EQ(figure->m_SlotList[3]->m_Weapon.get(), nullptr);
    // A level without weapon data is refused with a warning, and no slot is taken.
    EXPECT_EQ(figure->SpawnWeapon(7), nullptr);
    EXPECT_EQ(t.warnings.size(), 1u);
    EXPECT_EQ(figure->m_SlotList[3]->m_Weapon.get(), nullptr);
}

TEST_F(ExitFigure, GatesMakeTheMountedWeaponsRereadTheirStats) {
    HandWeaponController* w = figure->SpawnWeapon(1);
    ASSERT_NE(w, nullptr);
    const float before = w->m_FireRate;
    // The order matters: the figure rereads what the stats hold at that moment. A gate value of 20
    // raises the fire rate by 1, and the expected value is clamped because the weapon keeps its
    // rate within its bounds.
    stats->GateInteracted(EGateType::FireRate, 20);
    figure->GateInteracted(EGateType::FireRate);
    float lo = 0, hi = 0;
    HandWeaponController::FireRateBounds(lo, hi);
    EXPECT_FLOAT_EQ(w->m_FireRate, std::clamp(before + 1.0f, lo, hi));
    // Written straight into the stats, so the weapon can learn of it only through the figure. It
    // keeps 1 bullet through the money gate and goes to 1 + 2 = 3 at the bullet gate.
    stats->_collectedBullet = 2;
    figure->GateInteracted(EGateType::Money);
    EXPECT_EQ(w->m_BulletCount, 1) << "a money gate changes nothing here";
    figure->GateInteracted(EGateType::AdditionalBullet);
    EXPECT_EQ(w->m_BulletCount, 3);
}

TEST_F(ExitFigure, StopFiringSilencesTheWeaponsAndSwitchesOffTheFeedbackObjects) {
    GameObject* fx = GameObject::Create("ShotFx", figure->transform());
    fx->AddComponent<FeedbackPlayer>();
    figure->StopFiring(); // nothing mounted yet
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_TRUE(figure->gameObject()->activeSelf());
    HandWeaponController* w = figure->SpawnWeapon(2);
    figure->StopFiring();
    EXPECT_FALSE(w->m_CanFire);
}

TEST_F(ExitFigure, ABuffSlotWithAnItemParkedInItIsSkippedAndKept) {
    Transform* first = figure->m_BuffSlotList[0].get();
    // A child under the slot is what marks it as taken.
    GameObject::Create("Parked", first);
    Transform* second = figure->m_BuffSlotList[1].get();
    EXPECT_EQ(figure->GetFreeSkillSlot(), second);
    ASSERT_EQ(figure->m_BuffSlotList.size(), 5u);
    EXPECT_EQ(figure->m_BuffSlotList[0].get(), first);
}

// Each weapon model carries its own trigger box, so a mounted weapon that runs into an obstacle
// costs the crash years.
TEST_F(ExitFigure, AMountedHandWeaponRunningIntoAnObstacleLosesTheCrashYears) {
    stats->_collectedYear = 40;
    HandWeaponController* w = figure->SpawnWeapon(2);
    ASSERT_NE(w, nullptr);
    GameObject* obstacle = GameObject::Create("Wall");
    obstacle->tag("RunnerObstacle");
    obstacle->transform()->position({0, 1, 34});
    auto* box = obstacle->AddComponent<BoxCollider>();
    box->m_IsTrigger = true;
    // Centred at z = 34 with a depth of 0.5, the wall spans z 33.75 to 34.25.
    box->size({6, 2, 0.5f});
    Frames(2);
    // Baseline: standing in front of the wall costs nothing, so the loss below comes from the
    // contact.
    EXPECT_EQ(stats->_collectedYear, 40);
    // Thirty steps of 0.2 move the figure 6 units. Each step is shorter than the wall is deep, so
    // the weapon can't jump over it between two frames.
    for (int i = 0; i < 30; ++i) {
        figure->transform()->position(figure->transform()->position() + glm::vec3(0, 0, 0.2f));
        Frames(1);
    }
    // 40 - 15 = 25: the crash is charged once, although the weapon moves through the wall over
    // several frames.
    EXPECT_EQ(stats->_collectedYear, 25);
}
