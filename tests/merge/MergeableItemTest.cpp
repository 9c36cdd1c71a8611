/*
 * Plays out what happens to merge items: drops between cells, drags, rides along the lane and
 * hanging from ropes that shots cut. A test puts or spawns items, starts one action, steps frames
 * where the result needs time, then reads cells and transforms. Cell and item point at each other,
 * so a move is only right when both sides agree. The area's merge and arrival counts add up over a
 * whole test. The rope order is checked without a scene, as a plain list function.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "merge/ItemController.h"
#include "merge/MergeWorld.h"
#include "platform/audio/AudioClip.h"
#include "platform/feedback/SoundEvent.h"

using namespace eng;
using Vantorix::RunnerGenerator::Runner;

namespace {
using Items = MergeWorld;

// Counts the refusal sounds asked for, as a sound manager would hear them.
struct RefuseEar {
    int heard = 0;
    // The callback holds this object's address, so a RefuseEar has to stay where it was built
    // while it is registered.
    int id = eng::SoundEvent::Register([this](eng::AudioClip* clip, eng::AudioMixerGroup*, float, float) {
        if (clip && clip->resourcePath().find("refuse") != std::string::npos) ++heard;
    });
    // Without this the event would go on calling into a dead object once the row that built the
    // ear is over.
    ~RefuseEar() { eng::SoundEvent::Unregister(id); }
};
} // namespace

// Each row puts one item on cell 0 and one on cell 1 and drops the first on the second. The Range
// row must leave a single level 3 item in cell 1; the others must leave both cells as they were.
// The level 5 pair matches in type and level, so only the limit can refuse it.
TEST_F(Items, DropsMergeMoveOrReturnByTheMergeRule) {
    struct Case {
        const char* what;
        MergeableItemType dragged, other;
        int draggedLevel, otherLevel;
        bool merges;
    };
    // Every refusal shows: the item shakes on the spot as it goes back, with the refusal sound.
    const std::vector<Case> cases = {
        {"same type and level", MergeableItemType::Range, MergeableItemType::Range, 2, 2, true},
        {"weapon on a power-up of its level", MergeableItemType::Weapon, MergeableItemType::FireRate, 1, 1, false},
        {"same type, other level", MergeableItemType::Weapon, MergeableItemType::Weapon, 1, 2, false},
        {"two at the merge limit", MergeableItemType::Weapon, MergeableItemType::Weapon, 5, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int mergesBefore = area->merges();
        MergeableItem* a = Put(c.dragged, c.draggedLevel, 0);
        MergeableItem* b = Put(c.other, c.otherLevel, 1);
        RefuseEar ear;
        DropOn(a, 1);
        if (!c.merges) {
            // The shake is read on the child model in local space, because the item itself is
            // travelling back to its cell meanwhile.
            eng::Transform* model = a->transform()->Find("Model");
            ASSERT_NE(model, nullptr);
            // Keeps the largest offset of twelve frames, since a swinging model can be near its
            // centre in a single one.
            float shake = 0;
            for (int f = 0; f < 12; ++f) {
                Frames(1);
                shake = std::max(shake, std::abs(model->localPosition().x));
            }
            EXPECT_GT(shake, 0.05f) << "the refused item shakes";
            EXPECT_EQ(ear.heard, 1);
            EXPECT_EQ(a->refusals(), 1);
        }
        Frames(20);
        if (c.merges) {
            MergeableItem* merged = CellAt(1)->item();
            ASSERT_NE(merged, nullptr);
            EXPECT_EQ(merged->m_MergeableItemType, c.dragged);
            EXPECT_EQ(merged->m_Level, c.draggedLevel + 1);
            EXPECT_EQ(CellAt(0)->item(), nullptr);
            EXPECT_NEAR(merged->transform()->position().y - CellAt(1)->transform()->position().y, 0.6f, 1e-4f);
            EXPECT_EQ(area->merges(), mergesBefore + 1);
            EXPECT_EQ(area->highestItemLevel(), c.draggedLevel + 1);
        } else {
            EXPECT_EQ(area->merges(), mergesBefore);
            EXPECT_EQ(CellAt(0)->item(), a);
            EXPECT_EQ(CellAt(1)->item(), b);
            EXPECT_NEAR(glm::distance(a->transform()->position(), CellAt(0)->transform()->position() + glm::vec3(0, 0.6f, 0)), 0.0f, 1e-4f);
        }
        // Empties the cells for the next row. After a merge cell 0 is already empty, hence the
        // check, and the frame below lets the destruction take effect.
        for (int i : {0, 1})
            if (MergeableItem* left = CellAt(i)->item()) Object::Destroy(left->gameObject());
        Frames(1);
    }
}

TEST_F(Items, DroppingOnItsOwnCellReturnsOverAFewFramesAndRestoresTheScale) {
    MergeableItem* a = Put(MergeableItemType::Weapon, 1, 4);
    a->Drag(CellAt(4)->transform()->position());
    EXPECT_GT(a->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(a->m_IsDragging);
    DropOn(a, 4);
    const glm::vec3 home = CellAt(4)->transform()->position() + glm::vec3(0, 0.6f, 0);
    // At 0.02 s a frame this is 0.1 s, too short for the way back; twenty frames, 0.4 s, must
    // complete it.
    Frames(5);
    EXPECT_GT(glm::distance(a->transform()->position(), home), 1e-3f) << "still on its way back";
    Frames(15);
    EXPECT_NEAR(glm::distance(a->transform()->position(), home), 0.0f, 1e-4f);
    EXPECT_EQ(a->transform()->localScale(), glm::vec3(1.0f));
}

TEST_F(Items, DroppingOnAnEmptyCellMovesTheItemThere) {
    MergeableItem* a = Put(MergeableItemType::FireRate, 1, 0);
    a->transform()->localScale(glm::vec3(1.3f));
    DropOn(a, 7);
    // No frame runs between the drop and these checks: a move to a free cell is complete when
    // TryToMerge returns, unlike the gradual return to the item's own cell.
    EXPECT_EQ(CellAt(0)->item(), nullptr);
    EXPECT_EQ(CellAt(7)->item(), a);
    EXPECT_EQ(a->m_CurrentCell.get(), CellAt(7));
    EXPECT_NEAR(glm::distance(a->transform()->position(), CellAt(7)->transform()->position() + glm::vec3(0, 0.6f, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(a->transform()->localScale(), glm::vec3(1.0f));
}

TEST_F(Items, DragHeadsForTheTouchAtAFixedHeightWithItsHeightAddedToItsDepth) {
    MergeableItem* a = Put(MergeableItemType::Weapon, 1, 0);
    const glm::vec3 start = a->transform()->position();
    // The touch height 2 is added to the depth 51, which gives 53, while the item's own height
    // aims for 0.5 whatever the touch says.
    a->Drag({1, 2, 51});
    // One frame of 0.02 s at drag speed 6 covers 12 % of the way to (1, 0.5, 53).
    const glm::vec3 expect = start + (glm::vec3(1, 0.5f, 53) - start) * 0.12f;
    EXPECT_NEAR(glm::distance(a->transform()->position(), expect), 0.0f, 1e-4f);
    // A touch point that is not a number leaves the item where it is.
    a->Drag({NAN, 0, 0});
    // A NaN position would fail here as well, because a NaN distance lies within no tolerance.
    EXPECT_NEAR(glm::distance(a->transform()->position(), expect), 0.0f, 1e-4f);
}

TEST_F(Items, AFreedItemRidesTheLaneIntoTheFirstFreeCellUnlessTheMergePhaseHasBegun) {
    Runner* runner = BuildRunner();
    Frames(1);
    // Occupies cell 0, so the rider's first free cell is cell 1.
    Put(MergeableItemType::Weapon, 1, 0);
    MergeableItem* rider = Spawn<MergeableItem>("Items/Range1", {0, 1.5f, 40});
    rider->transform()->rotation(glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 0, 1)));
    rider->StartJourney();
    Frames(28); // half a second to the lane
    EXPECT_NEAR(rider->transform()->position().x, MergeableItem::kConveyorX, 0.02f);
    EXPECT_NEAR(rider->transform()->position().y, 1.0f, 0.02f);
    Frames(150);
    EXPECT_EQ(CellAt(1)->item(), rider);
    EXPECT_NEAR(glm::distance(rider->transform()->position(), CellAt(1)->transform()->position() + glm::vec3(0, 0.6f, 0)), 0.0f, 0.05f);
    EXPECT_EQ(area->itemsArrived(), 1) << "counted for the report; the item put there by hand is not";

    // From here on the area takes no more riders. Cell 2 would be the next free one, so its
    // staying empty shows that the late item was not caught.
    runner->SetState(GameState::Simulation);
    MergeableItem* late = Spawn<MergeableItem>("Items/Range1", {0, 1.5f, 40});
    late->StartJourney();
    Frames(200);
    EXPECT_EQ(CellAt(2)->item(), nullptr);
    EXPECT_GT(late->transform()->position().z, 60.0f) << "passes the merge area and rides on";
    EXPECT_EQ(area->itemsArrived(), 1);
}

// The expected orders take the last entry of the upper half, then the last of the lower half, and
// work downwards: six entries split into 0 to 2 and 3 to 5 and give 5, 2, 4, 1, 3, 0. With an odd
// count the extra last entry stays at the end, as 4 does for five.
TEST(RopeOrder, RearrangeAlternatesBetweenTheTwoHalves) {
    struct Case {
        int n;
        std::vector<int> order;
    };
    for (const Case& c : std::vector<Case>{{4, {3, 1, 2, 0}}, {6, {5, 2, 4, 1, 3, 0}}, {5, {3, 1, 2, 0, 4}}, {1, {0}}, {0, {}}}) {
        std::vector<int> list(static_cast<size_t>(c.n));
        for (int i = 0; i < c.n; ++i) list[static_cast<size_t>(i)] = i;
        const std::vector<int> copy = list;
        EXPECT_EQ(ItemController::RearrangeList(list), c.order) << c.n;
        EXPECT_EQ(list, copy);
    }
}

TEST_F(Items, RopesGoEveryFewHitsAndTheLastCutSendsTheItemOnItsWay) {
    auto* holder = Spawn<ItemController>("Merge/RopeHolder", {0, 0, 20});
    // Set before the first frame, because the holder then builds its item, ropes and text from
    // these fields. Two ropes of three hits each make the 6 of "6/6".
    holder->m_CountToBreakEachRope = 3;
    holder->m_MergeableItemType = MergeableItemType::FireRate;
    holder->m_Level = 2;
    Frames(1);
    MergeableItem* item = holder->m_MergeableItem.get();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_Level, 2);
    EXPECT_EQ(item->transform()->parent(), holder->m_SpawnPoint.get());
    ASSERT_EQ(holder->m_ParticleAttachmentList.size(), 2u);
    for (auto& a : holder->m_ParticleAttachmentList) EXPECT_EQ(a->target(), item->transform());
    EXPECT_EQ(holder->m_HitPointText->text(), "6/6");
    EXPECT_EQ(holder->m_Icon->sprite(), holder->m_IconList[1].get());

    GameObject* shot = Mover("Projectile", {0, 0, 0});
    GameObject* runnerBody = Mover("Runner", {0, 0, 0});
    holder->OnTriggerEntered(*runnerBody->GetComponent<Collider>()); // not a shot
    EXPECT_EQ(holder->m_HitPointText->text(), "6/6");
    const std::vector<std::string> counts = {"5/6", "4/6", "3/6", "2/6", "1/6", "0/6"};
    // At three hits a rope, one goes when the count reaches 3 and the other when it reaches 0.
    const std::vector<size_t> ropesLeft = {2, 2, 1, 1, 1, 0};
    // Fetched before the hits, since a cut rope leaves the list and can't be reached through it
    // afterwards.
    RopeAttachment* first = holder->m_ParticleAttachmentList[0].get();
    for (size_t i = 0; i < counts.size(); ++i) {
        holder->OnTriggerEntered(*shot->GetComponent<Collider>());
        EXPECT_EQ(holder->m_HitPointText->text(), counts[i]);
        EXPECT_EQ(holder->m_ParticleAttachmentList.size(), ropesLeft[i]) << counts[i];
    }
    EXPECT_FALSE(first->enabled()) << "the first rope of the list goes first";
    EXPECT_FALSE(holder->m_Collider->enabled());
    EXPECT_EQ(item->transform()->parent(), nullptr);
    Frames(30);
    EXPECT_NEAR(item->transform()->position().x, MergeableItem::kConveyorX, 0.02f);
}

TEST_F(Items, LaterLoopsOfTheLevelListHangMoreRopesAndStrongerItems) {
    // Set before the spawn, so the holder finds it in its first frame. Two loops turn six ropes
    // into ten and raise level 4 to 6, or to the catalogue's highest level if that is lower.
    Save().m_LevelLoopCount = 2;
    auto* holder = Spawn<ItemController>("Merge/RopeHolder", {0, 0, 20});
    holder->m_RopeCount = RopeCount::Six;
    holder->m_Level = 4;
    Frames(1);
    EXPECT_EQ(holder->m_RopeCount, RopeCount::Ten);
    EXPECT_EQ(holder->m_ParticleAttachmentList.size(), 10u);
    EXPECT_EQ(holder->m_HitPointText->text(), "10/10");
    ASSERT_NE(holder->m_MergeableItem.get(), nullptr);
    EXPECT_EQ(holder->m_MergeableItem->m_Level, std::min(6, ItemManager::MaximumItemLevel()));

    // The largest loop count a save can hold stays at both caps instead of wrapping round.
    Save().m_LevelLoopCount = std::numeric_limits<int>::max();
    auto* late = Spawn<ItemController>("Merge/RopeHolder", {0, 0, 30});
    Frames(1);
    EXPECT_EQ(late->m_RopeCount, RopeCount::Ten);
    ASSERT_NE(late->m_MergeableItem.get(), nullptr);
    EXPECT_EQ(late->m_MergeableItem->m_Level, ItemManager::MaximumItemLevel());
}
