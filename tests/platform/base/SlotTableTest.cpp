/*
 * Exercises a table that hands out index-and-generation handles and answers lookups with null once
 * a handle no longer matches its slot. Values move in through Add and out through Remove; a freed
 * slot is reused with a new generation, which is what tells an old handle from the new one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/base/SlotTable.h"

using eng::Handle;
using eng::SlotTable;

namespace {

TEST(SlotTableTest, StaleAndForeignHandlesReadAbsent) {
    SlotTable<std::unique_ptr<int>> table;
    const Handle a = table.Add(std::make_unique<int>(1));
    ASSERT_NE(table.Find(a), nullptr);
    EXPECT_EQ(**table.Find(a), 1);
    EXPECT_EQ(table.Find(Handle{}), nullptr) << "the zero handle is null";
    EXPECT_EQ(table.Find(Handle{a.index + 5, 1}), nullptr) << "past the end";

    std::unique_ptr<int> taken = table.Remove(a);
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, 1);
    EXPECT_EQ(table.Find(a), nullptr);
    // The stale handle yields an empty value instead of touching the slot, so a double remove
    // can't free someone else's entry.
    EXPECT_EQ(table.Remove(a), nullptr) << "a second remove finds nothing";
    EXPECT_EQ(table.liveCount(), 0u);

    // The slot is reused under a new generation; the old handle still reads absent.
    const Handle b = table.Add(std::make_unique<int>(2));
    EXPECT_EQ(b.index, a.index);
    EXPECT_NE(b.generation, a.generation);
    EXPECT_EQ(table.Find(a), nullptr);
    EXPECT_EQ(**table.Find(b), 2);
    // A handle of the free slot's generation, never handed out, names nothing either.
    table.Remove(b);
    EXPECT_EQ(table.Find(Handle{b.index, b.generation + 1}), nullptr);
}

TEST(SlotTableTest, FreedSlotsComeBackLastInFirstOutAndWalkSkipsThem) {
    SlotTable<int*> table;
    int values[3] = {10, 20, 30};
    const Handle h0 = table.Add(&values[0]);
    const Handle h1 = table.Add(&values[1]);
    const Handle h2 = table.Add(&values[2]);
    table.Remove(h0);
    table.Remove(h2);
    // h2 was freed last, so its slot comes back first, then h0's.
    EXPECT_EQ(table.Add(&values[2]).index, h2.index);
    EXPECT_EQ(table.Add(&values[0]).index, h0.index);
    table.Remove(h1);

    int walked = 0;
    for (size_t i = 0; i < table.slotCount(); ++i)
        if (int** v = table.AtIndex(i)) walked += **v;
    // slotCount still includes the freed middle slot, for which AtIndex gives null, so the sum is
    // 10 + 30.
    EXPECT_EQ(walked, 40);
    EXPECT_EQ(table.liveCount(), 2u);
}

} // namespace
