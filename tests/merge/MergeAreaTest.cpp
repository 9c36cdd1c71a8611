/*
 * Exercises the merge area from the stocked catalogue to the hand-over to the exit figure. A test
 * places items with Put, which links item and cell but does not count as an arrival, then drives
 * the area through Setup, CalculateDPS or the SimulationFinished event and reads back cells,
 * labels, stats and the figure. Item values are written after Put, so they must be in place before
 * the call that uses them. Frames are run where a destruction, a flight or a journey needs time,
 * and the messages gathered in t show what was reported.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "merge/MergeWorld.h"
#include "platform/base/MathUtil.h"

using namespace eng;

namespace {
// A quaternion and its negative are the same rotation, so the sign of the dot product is dropped.
// Rounding can push the product just above 1, where acos gives NaN, hence the cap. A product of
// 0.5 gives acos 60 degrees, doubled to 120.
float Angle(const glm::quat& a, const glm::quat& b) { return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b))))); }

using Grid = MergeWorld;
} // namespace

TEST_F(Grid, TheCatalogueHoldsEveryTypeFromLevelOneToOneAboveTheMergeLimit) {
    // The range runs one level past the merge limit, so a catalogue that stops at the limit fails
    // here.
    const int top = ItemManager::MaximumItemLevel() + 1;
    float lastWeapon = 0;
    for (int type = 0; type < static_cast<int>(MergeableItemType::Count); ++type)
        for (int level = 1; level <= top; ++level) {
            MergeableItem* item = ItemManager::Find(static_cast<MergeableItemType>(type), level);
            ASSERT_NE(item, nullptr) << type << " level " << level;
            EXPECT_EQ(item->m_Level, level);
            // Type 0 is taken to be the weapon, so reordering the enum would move this check to
            // another type. Starting from 0, it also demands a positive value at level 1.
            if (type == 0) {
                EXPECT_GT(item->m_Value, lastWeapon) << "weapon values grow with the level";
                lastWeapon = item->m_Value;
            }
        }
    EXPECT_TRUE(t.errors.empty());
}

// Three lookups leave two errors: the second Range lookup repeats a known miss and stays silent,
// while Weapon at the same level is a miss of its own.
TEST_F(Grid, AMissingTemplateIsReportedOncePerTypeAndLevel) {
    EXPECT_EQ(ItemManager::Find(MergeableItemType::Range, 9), nullptr);
    EXPECT_EQ(ItemManager::Find(MergeableItemType::Range, 9), nullptr);
    EXPECT_EQ(ItemManager::Find(MergeableItemType::Weapon, 9), nullptr);
    ASSERT_EQ(t.errors.size(), 2u);
    EXPECT_NE(t.errors[0].find("This item hasn't created"), std::string::npos) << t.errors[0];
    EXPECT_NE(t.errors[0].find("Range level 9"), std::string::npos) << t.errors[0];
}

TEST_F(Grid, ArrivalsTakeTheFirstFreeCellInListOrder) {
    Put(MergeableItemType::Weapon, 1, 0);
    Put(MergeableItemType::Range, 1, 2);
    EXPECT_EQ(area->GetEmptyCell(), CellAt(1));
    // A destroyed item frees its cell.
    Object::Destroy(CellAt(0)->m_MergeableItem.get()->gameObject());
    // The destroyed item needs a frame to go before its cell reads as empty. Cell 1 is still free
    // then, so getting cell 0 shows that the lower index wins.
    Frames(1);
    EXPECT_EQ(area->GetEmptyCell(), CellAt(0));
}

TEST_F(Grid, EnteringWithoutAWeaponPutsOneOfCompletedLevelsPlusOneIntoTheFirstFreeCell) {
    // Two completed levels make a weapon of level 3. The count has to be in the save before Setup,
    // which picks the level. The power-up in cell 0 pushes the weapon on to cell 1.
    Save().m_CompletedLevelCount = 2;
    Put(MergeableItemType::FireRate, 1, 0);
    EXPECT_FALSE(area->CheckIfThereIsWeapon());
    area->Setup();
    MergeableItem* spawned = CellAt(1)->item();
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->m_MergeableItemType, MergeableItemType::Weapon);
    EXPECT_EQ(spawned->m_Level, 3);
    EXPECT_LT(Angle(spawned->transform()->rotation(), spawned->GetPosingAngle()), 0.1f);
    EXPECT_NEAR(spawned->transform()->position().y - CellAt(1)->transform()->position().y, 0.6f, 1e-4f);
    EXPECT_TRUE(area->m_DPSText->gameObject()->activeSelf());
    EXPECT_EQ(area->itemsArrived(), 1) << "the spawn counts as an item in the grid";
    EXPECT_EQ(area->highestItemLevel(), 3);
    // A grid that already has a weapon gets none.
    area->Setup();
    EXPECT_EQ(CellAt(2)->item(), nullptr);
}

TEST_F(Grid, TheDpsFigureSumsWeaponsScalesByFakePercentAndMultipliesPerBulletItem) {
    for (int i : {0, 1}) Put(MergeableItemType::Weapon, 1, i)->m_Value = 5;
    // The two weapons sum to 10, and 10 percent on top gives 11. The percentage comes from
    // m_FakeValue here, whereas the multiplier applied at the end of the phase follows m_Value.
    // One bullet item then doubles 11 to 22.
    Put(MergeableItemType::FireRate, 1, 2)->m_FakeValue = 10;
    EXPECT_FLOAT_EQ(area->CalculateDPS(), 11.0f);
    EXPECT_EQ(area->m_DPSText->text(), "DPS: 11");
    Put(MergeableItemType::AdditionalBullet, 1, 3);
    EXPECT_FLOAT_EQ(area->CalculateDPS(), 22.0f);
    EXPECT_EQ(area->m_DPSText->text(), "DPS: 22");
}

TEST_F(Grid, PowerUpLabelsShowTheirValue) {
    MergeableItem* range = Put(MergeableItemType::Range, 2, 0);
    range->m_Value = 20;
    // The value was changed after Put had set the item up, so the label has to be refreshed by
    // hand.
    range->RefreshValueText();
    EXPECT_EQ(range->m_ValueText->text(), "%20");
    MergeableItem* bullet = Put(MergeableItemType::AdditionalBullet, 1, 1);
    bullet->m_Value = 1;
    bullet->RefreshValueText();
    EXPECT_EQ(bullet->m_ValueText->text(), "+1");
}

TEST_F(Grid, EndingThePhaseAppliesEveryPowerUpBeforeTheFirstWeaponIsMounted) {
    // The weapon sits in front of the power-ups, so mounting it as its cell comes up would
    // miss them.
    Put(MergeableItemType::Weapon, 1, 0);
    Put(MergeableItemType::FireRate, 1, 1)->m_Value = 20;
    Put(MergeableItemType::Range, 1, 2)->m_Value = 10;
    Put(MergeableItemType::AdditionalBullet, 1, 3)->m_Value = 2;
    // Collected range is scaled by the range power-up before it reaches the weapon: 10 times 1.1
    // adds 11 to the base range. The bullet power-up of 2 likewise adds to the weapon's own single
    // bullet, making 3.
    stats->_collectedRange = 10;
    area->Setup();
    // Taken before the event, because dpsAtFinish must keep the figure the player last saw.
    const float shown = area->lastDPS();
    ASSERT_NE(figure->m_Model.get(), nullptr);
    EXPECT_FALSE(figure->m_Model->activeSelf()) << "hidden while the running figure stands in its place";
    Raise("SimulationFinished");
    EXPECT_TRUE(figure->m_Model->activeSelf()) << "shown with its first weapon";
    EXPECT_FLOAT_EQ(area->dpsAtFinish(), shown);
    EXPECT_FALSE(area->m_DPSText->gameObject()->activeSelf()) << "the label goes with the items";
    EXPECT_FLOAT_EQ(stats->m_FireRateMultiplier, 1.2f);
    EXPECT_FLOAT_EQ(stats->m_RangeMultiplier, 1.1f);
    EXPECT_EQ(stats->_collectedBullet, 2);
    HandWeaponController* weapon = figure->m_SlotList[0]->m_Weapon.get();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->m_BulletCount, 3);
    EXPECT_FLOAT_EQ(weapon->m_Range, weapon->m_ShooterWeaponData->m_BaseRange + 11.0f);
    EXPECT_EQ(figure->MountedLevels(), std::vector<int>{1});
    // A second press of the end button changes nothing.
    Raise("SimulationFinished");
    // Applying the power-ups again would carry the multiplier past 1.2, and a repeated mounting
    // would show as a second level in the list.
    EXPECT_FLOAT_EQ(stats->m_FireRateMultiplier, 1.2f);
    EXPECT_EQ(figure->MountedLevels().size(), 1u);
    // The power-ups fly into the buff slots in cell order; the weapon stays in its cell.
    Frames(60);
    for (int i = 0; i < 3; ++i) {
        // The cell still refers to its power-up after the flight, although the item's parent is
        // now the buff slot.
        MergeableItem* p = CellAt(i + 1)->item();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->transform()->parent()->gameObject()->name(), "BuffSlot" + std::to_string(i));
        EXPECT_FLOAT_EQ(p->transform()->localScale().x, 0.5f);
    }
    EXPECT_EQ(CellAt(0)->item()->transform()->parent(), nullptr);
}

TEST_F(Grid, AFullGridOrAFullExitFigureWarnsNamingTheLevelAndLeavesTheItemWhereItIs) {
    // Twelve weapons fill the grid, so the late item finds no cell when its ride ends.
    for (int i = 0; i < 12; ++i) Put(MergeableItemType::Weapon, 1, i);
    MergeableItem* late = Spawn<MergeableItem>("Items/Range1", {-6.5f, 1, 45});
    late->StartJourney();
    Frames(90);
    ASSERT_EQ(t.warnings.size(), 1u);
    EXPECT_NE(t.warnings[0].find("No free cell"), std::string::npos) << t.warnings[0];
    EXPECT_NE(t.warnings[0].find(area->gameObject()->scene()->name()), std::string::npos) << t.warnings[0];
    const glm::vec3 parked = late->transform()->position();
    Frames(30);
    // Compared exactly: a parked item must not creep, and the later warning count shows that
    // waiting does not repeat the message.
    EXPECT_EQ(late->transform()->position(), parked);

    // A figure without slots behaves like one whose slots are taken.
    figure->m_BuffSlotList.clear();
    late->MoveToSimulationExitPlayer();
    Frames(40);
    ASSERT_EQ(t.warnings.size(), 2u);
    EXPECT_NE(t.warnings[1].find("No free buff slot"), std::string::npos) << t.warnings[1];
    EXPECT_EQ(late->transform()->position(), parked);
    EXPECT_TRUE(t.errors.empty());
}
