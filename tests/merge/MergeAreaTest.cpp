/*
 * Follows the merge grid from the first item to the end of the phase. Items are placed directly
 * with Put or ride in with StartJourney; Setup makes sure that there is a weapon and shows the DPS
 * label; merges free cells for waiting items; and the SimulationFinished event applies the
 * power-ups to the stats, mounts the weapons on the exit figure and sends the power-ups to its
 * buff slots. Journeys and flights take time, so the tests step frames before they read positions.
 * Warnings and errors are collected in `t` and counted, which makes an unexpected report a failure
 * too.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "merge/MergeWorld.h"
#include "platform/base/MathUtil.h"
#include "platform/scene/Find.h"

using namespace eng;

namespace {
// Angle in degrees between two rotations. The dot product is the cosine of half the angle, hence
// the doubling: 0.7071 gives 45, so 90 degrees. The absolute value is needed because q and -q are
// the same rotation, and the min keeps a rounding error just above 1 from turning acos into NaN.
float Angle(const glm::quat& a, const glm::quat& b) { return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b))))); }

using Grid = MergeWorld;
} // namespace

TEST_F(Grid, TheCatalogueHoldsEveryTypeFromLevelOneToOneAboveTheMergeLimit) {
    // One level above the limit must exist because merging two items at the highest mergeable
    // level would otherwise have no template to produce.
    const int top = ItemManager::MaximumItemLevel() + 1;
    // Starts at 0, so the level 1 weapon must already have a positive value.
    float lastWeapon = 0;
    for (int type = 0; type < static_cast<int>(MergeableItemType::Count); ++type)
        for (int level = 1; level <= top; ++level) {
            MergeableItem* item = ItemManager::Find(static_cast<MergeableItemType>(type), level);
            ASSERT_NE(item, nullptr) << type << " level " << level;
            EXPECT_EQ(item->m_Level, level);
            if (type == 0) {
                EXPECT_GT(item->m_Value, lastWeapon) << "weapon values grow with the level";
                lastWeapon = item->m_Value;
            }
        }
    EXPECT_TRUE(t.errors.empty());
}

TEST_F(Grid, AMissingTemplateIsReportedOncePerTypeAndLevel) {
    EXPECT_EQ(ItemManager::Find(MergeableItemType::Range, 9), nullptr);
    EXPECT_EQ(ItemManager::Find(MergeableItemType::Range, 9), nullptr);
    EXPECT_EQ(ItemManager::Find(MergeableItemType::Weapon, 9), nullptr);
    // Three lookups give two errors: the repeated Range 9 is silent, while Weapon 9 has its own
    // entry although the level is the same.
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
    // Destruction takes effect at the end of the frame, so the cell counts as free only after a
    // step.
    Frames(1);
    EXPECT_EQ(area->GetEmptyCell(), CellAt(0));
}

TEST_F(Grid, EnteringWithoutAWeaponPutsOneOfCompletedLevelsPlusOneIntoTheFirstFreeCell) {
    // Two completed levels lead to a weapon of level 2 + 1 = 3. Cell 0 is taken by a power-up, so
    // the weapon goes to cell 1.
    Save().m_CompletedLevelCount = 2;
    Put(MergeableItemType::FireRate, 1, 0);
    EXPECT_FALSE(area->CheckIfThereIsWeapon());
    area->Setup();
    MergeableItem* spawned = CellAt(1)->item();
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->m_MergeableItemType, MergeableItemType::Weapon);
    EXPECT_EQ(spawned->m_Level, 3);
    EXPECT_LT(Angle(spawned->transform()->rotation(), spawned->GetPosingAngle()), 0.1f);
    // Items rest 0.6 above their cell; the later tests use the same offset.
    EXPECT_NEAR(spawned->transform()->position().y - CellAt(1)->transform()->position().y, 0.6f, 1e-4f);
    EXPECT_TRUE(area->m_DPSText->gameObject()->activeSelf());
    // The power-up placed with Put is in the grid as well but isn't counted, since it didn't
    // arrive.
    EXPECT_EQ(area->itemsArrived(), 1) << "the spawn counts as an item in the grid";
    EXPECT_EQ(area->highestItemLevel(), 3);
    // A grid that already has a weapon gets none.
    area->Setup();
    EXPECT_EQ(CellAt(2)->item(), nullptr);
}

TEST_F(Grid, TheDpsFigureSumsWeaponsScalesByFakePercentAndMultipliesPerBulletItem) {
    // The two weapons give 5 + 5 = 10, and the fake value of 10 percent makes that 11. The bullet
    // item added later doubles the total to 22.
    for (int i : {0, 1}) Put(MergeableItemType::Weapon, 1, i)->m_Value = 5;
    Put(MergeableItemType::FireRate, 1, 2)->m_FakeValue = 10;
    EXPECT_FLOAT_EQ(area->CalculateDPS(), 11.0f);
    EXPECT_EQ(area->m_DPSText->text(), "DPS: 11");
    Put(MergeableItemType::AdditionalBullet, 1, 3);
    EXPECT_FLOAT_EQ(area->CalculateDPS(), 22.0f);
    EXPECT_EQ(area->m_DPSText->text(), "DPS: 22");
}

TEST_F(Grid, PowerUpLabelsShowTheirValue) {
    MergeableItem* range = Put(MergeableItemType::Range, 2, 0);
    // The value is changed by hand, so the label is refreshed explicitly before it is read.
    range->m_Value = 20;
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
    // Range collected on the run before the merge phase. The range multiplier acts on it as well:
    // 10 * 1.1 = 11 is what the weapon has above its base range further down.
    stats->_collectedRange = 10;
    area->Setup();
    const float shown = area->lastDPS();
    ASSERT_NE(figure->m_Model.get(), nullptr);
    EXPECT_FALSE(figure->m_Model->activeSelf()) << "hidden while the running figure stands in its place";
    Raise("SimulationFinished");
    EXPECT_TRUE(figure->m_Model->activeSelf()) << "shown with its first weapon";
    EXPECT_FLOAT_EQ(area->dpsAtFinish(), shown);
    EXPECT_FALSE(area->m_DPSText->gameObject()->activeSelf()) << "the label goes with the items";
    // The item values are percentages: 20 gives a factor of 1.2 and 10 gives 1.1. The bullet item
    // adds its 2 directly, so the weapon ends with 1 + 2 = 3.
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
    // Applying the power-ups a second time would have raised this above 1.2, and mounting again
    // would have filled a second slot.
    EXPECT_FLOAT_EQ(stats->m_FireRateMultiplier, 1.2f);
    EXPECT_EQ(figure->MountedLevels().size(), 1u);
    // The power-ups fly into the buff slots in cell order; the weapon stays in its cell.
    Frames(60);
    // Cell 0 holds the weapon, so cell i + 1 belongs to buff slot i. The cells still refer to
    // their items after the flight, which is how the items are found here.
    for (int i = 0; i < 3; ++i) {
        MergeableItem* p = CellAt(i + 1)->item();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->transform()->parent()->gameObject()->name(), "BuffSlot" + std::to_string(i));
        EXPECT_FLOAT_EQ(p->transform()->localScale().x, 0.5f);
    }
    EXPECT_EQ(CellAt(0)->item()->transform()->parent(), nullptr);
}

// An item about to take the last free cell of a grid where nothing could merge is made a copy
// of one there (of its own type when it can be); a grid that keeps a pair or a free cell, or in
// which nothing can merge any more, takes it as it is.
TEST_F(Grid, TheLastFreeCellNeverLeavesAGridWithNothingToMerge) {
    using T = MergeableItemType;
    struct Item {
        T type;
        int level;
    };
    // Eleven items no two of which merge (the level-5 weapon is at the merge limit).
    const std::vector<Item> stuck = {{T::Weapon, 5},   {T::Weapon, 1},   {T::Weapon, 2},   {T::Weapon, 3},
                                     {T::Weapon, 4},   {T::FireRate, 1}, {T::FireRate, 2}, {T::FireRate, 3},
                                     {T::FireRate, 4}, {T::FireRate, 5}, {T::Range, 2}};
    // Ten items leave two of the twelve cells free, so the arrival isn't about to take the last
    // one.
    std::vector<Item> tenOfThem(stuck.begin(), stuck.begin() + 10);
    std::vector<Item> withAPair = stuck;
    // Replaces the Range item with a second level 1 weapon, which makes a pair with the one in
    // cell 1.
    withAPair[10] = {T::Weapon, 1};
    const std::vector<Item> allAtTheLimit(11, Item{T::Range, 5});
    // `grid` is a reference, so the lists above must outlive the cases. `becomes` is read only
    // when `changed` is true; the other cases leave it empty.
    struct Case {
        const char* what;
        const std::vector<Item>& grid;
        Item arriving;
        bool changed;
        Item becomes;
    };
    // With the bullet item, the weapon in cell 0 is passed over because level 5 is at the limit,
    // so the level 1 weapon in cell 1 is the first that can merge. With FireRate 3, the equal item
    // in cell 7 already makes the pair.
    const std::vector<Case> cases = {
        {"one of its own type", stuck, {T::Range, 1}, true, {T::Range, 2}},
        {"the first that can merge when none is of its type", stuck, {T::AdditionalBullet, 1}, true, {T::Weapon, 1}},
        {"it makes a pair itself", stuck, {T::FireRate, 3}, false, {}},
        {"two free cells", tenOfThem, {T::AdditionalBullet, 1}, false, {}},
        {"the grid holds a pair", withAPair, {T::AdditionalBullet, 1}, false, {}},
        {"nothing can merge any more", allAtTheLimit, {T::Weapon, 5}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fills the cells from 0 upwards, so eleven items leave cell 11 as the last free one.
        for (size_t i = 0; i < c.grid.size(); ++i) Put(c.grid[i].type, c.grid[i].level, static_cast<int>(i));
        MergeableItem* arriving =
            Spawn<MergeableItem>("Items/" + std::string(EnumName(c.arriving.type)) + std::to_string(c.arriving.level), {0, 1, 20});
        const MergeableItem* match = area->MatchForLastCell(*arriving);
        EXPECT_EQ(match != nullptr, c.changed);
        // Both conditions are needed: a wrong result has been reported by the line above, and a
        // null match must not be read.
        if (match && c.changed) {
            EXPECT_EQ(match->m_MergeableItemType, c.becomes.type);
            EXPECT_EQ(match->m_Level, c.becomes.level);
        }
        // The cases share one grid, so the arrival and all items in the cells are destroyed and a
        // frame is stepped before the next case fills it again.
        Object::Destroy(arriving->gameObject());
        for (int i = 0; i < 12; ++i)
            if (MergeableItem* left = CellAt(i)->item()) Object::Destroy(left->gameObject());
        Frames(1);
    }

    // Riding in, the item hands its cell to the copy, which glides into it.
    for (size_t i = 0; i < stuck.size(); ++i) Put(stuck[i].type, stuck[i].level, static_cast<int>(i));
    // Range 1 meets the stuck grid, whose only item of that type is Range 2, so the copy in cell
    // 11 is expected at level 2.
    MergeableItem* rider = Spawn<MergeableItem>("Items/Range1", {-6.5f, 1, 45});
    rider->StartJourney();
    Frames(120);
    MergeableItem* twin = CellAt(11)->item();
    ASSERT_NE(twin, nullptr);
    EXPECT_NE(twin, rider);
    EXPECT_EQ(twin->m_MergeableItemType, T::Range);
    EXPECT_EQ(twin->m_Level, 2);
    EXPECT_NEAR(glm::distance(twin->transform()->position(), CellAt(11)->transform()->position() + glm::vec3(0, 0.6f, 0)), 0.0f, 0.05f);
    // Eleven items from the start plus the copy make twelve. Rider and copy count as a single
    // arrival.
    EXPECT_EQ(FindObjectsOfType<MergeableItem>().size(), 12u) << "the rider is gone";
    EXPECT_EQ(area->itemsArrived(), 1);
    EXPECT_TRUE(t.errors.empty());
}

// An item that finds the grid full waits, and takes the cell a merge frees; the label counts it.
TEST_F(Grid, AnItemThatFindsTheGridFullTakesTheCellAMergeFrees) {
    // Twelve equal weapons fill the grid but leave merges possible, so a cell can be freed later.
    for (int i = 0; i < 12; ++i) Put(MergeableItemType::Weapon, 1, i);
    MergeableItem* late = Spawn<MergeableItem>("Items/Weapon1", {-6.5f, 1, 45});
    late->StartJourney();
    Frames(90);
    // The grid already has weapons, so this adds none and only brings up the label whose text is
    // compared after the merge.
    area->Setup();
    const std::string before = area->m_DPSText->text();
    MergeableItem* dragged = CellAt(3)->item();
    // Dropping the item from cell 3 on its equal in cell 4 leaves the result in cell 4 and frees
    // cell 3 for the waiting one.
    DropOn(dragged, 4);
    Frames(60);
    EXPECT_EQ(area->merges(), 1);
    EXPECT_EQ(CellAt(3)->item(), late);
    EXPECT_NEAR(glm::distance(late->transform()->position(), CellAt(3)->transform()->position() + glm::vec3(0, 0.6f, 0)), 0.0f, 0.05f);
    // Ten level-1 weapons, the level-2 one merged from two, and the late one.
    const float expected =
        11 * ItemManager::Find(MergeableItemType::Weapon, 1)->m_Value + ItemManager::Find(MergeableItemType::Weapon, 2)->m_Value;
    EXPECT_EQ(area->m_DPSText->text(), "DPS: " + MergeableItem::FormatNumber(expected));
    EXPECT_NE(area->m_DPSText->text(), before);

    // One the player drops into a free cell himself keeps that cell alone.
    MergeableItem* other = Spawn<MergeableItem>("Items/Range1", {-6.5f, 1, 45});
    other->StartJourney();
    Frames(90);
    // The late weapon took the freed cell, so the grid is full again and the new item has to wait.
    ASSERT_EQ(area->GetEmptyCell(), nullptr);
    for (int i : {7, 8}) {
        Object::Destroy(CellAt(i)->item()->gameObject());
        // Clearing the reference frees the cell at once, without waiting a frame for the
        // destruction. The drop therefore happens while both cells are free and the item is still
        // waiting.
        CellAt(i)->m_MergeableItem = nullptr;
    }
    DropOn(other, 8);
    Frames(5);
    EXPECT_EQ(CellAt(8)->item(), other);
    // Cell 7 comes first in the list, so an item still treated as waiting after the drop would
    // have been given this one as well.
    EXPECT_EQ(CellAt(7)->item(), nullptr);
}

TEST_F(Grid, AFullGridOrAFullExitFigureWarnsNamingTheLevelAndLeavesTheItemWhereItIs) {
    for (int i = 0; i < 12; ++i) Put(MergeableItemType::Weapon, 1, i);
    MergeableItem* late = Spawn<MergeableItem>("Items/Range1", {-6.5f, 1, 45});
    late->StartJourney();
    Frames(90);
    // A single warning after 90 frames: the waiting item doesn't repeat it each frame.
    ASSERT_EQ(t.warnings.size(), 1u);
    EXPECT_NE(t.warnings[0].find("No free cell"), std::string::npos) << t.warnings[0];
    EXPECT_NE(t.warnings[0].find(area->gameObject()->scene()->name()), std::string::npos) << t.warnings[0];
    const glm::vec3 parked = late->transform()->position();
    Frames(30);
    // Compared exactly, without a tolerance, because a waiting item must not drift at all.
    EXPECT_EQ(late->transform()->position(), parked);

    // An empty slot list stands for a figure whose buff slots are all taken.
    figure->m_BuffSlotList.clear();
    late->MoveToSimulationExitPlayer();
    Frames(40);
    ASSERT_EQ(t.warnings.size(), 2u);
    EXPECT_NE(t.warnings[1].find("No free buff slot"), std::string::npos) << t.warnings[1];
    EXPECT_EQ(late->transform()->position(), parked);
    EXPECT_TRUE(t.errors.empty());
}
