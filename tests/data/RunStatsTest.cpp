#include <gtest/gtest.h>

#include <stdexcept>

#include "combat/BaseEnemy.h"
#include "data/RunStats.h"
#include "data/TrackTally.h"
#include "runner/PassedGates.h"
#include "runner_kit/BaseEffector.h"
#include "support/TestRuntime.h"

using Vantorix::Data::RunStats;

// The run's statistics live and die with the runtime: a second game (or test) in the same
// process starts from nothing, with no one resetting them by hand.
TEST(RunStats, BelongToTheRuntimeAndStartEmptyWithTheNextOne) {
    {
        testing_support::TestRuntime t{"runstats"};
        ++TrackTally::Get().crashes["Enemy"];
        TrackTally::Get().coinsPickedUp = 3;
        ++RunStats::Get().enemiesKilled;
        PassedGates::Record("Range", 5);
        ++RunStats::Get().padUses["JumpPad"];
        EXPECT_EQ(&RunStats::Get(), &RunStats::Get()) << "one per runtime";
        EXPECT_EQ(BaseEnemy::killed(), 1);
        EXPECT_EQ(PassedGates::List().size(), 1u);
        EXPECT_EQ(Vantorix::RunnerGenerator::BaseEffector::Uses().at("JumpPad"), 1);
    }
    EXPECT_THROW(RunStats::Get(), std::logic_error) << "no runtime, no run";
    testing_support::TestRuntime t{"runstats2"};
    EXPECT_TRUE(TrackTally::Get().crashes.empty());
    EXPECT_EQ(TrackTally::Get().coinsPickedUp, 0);
    EXPECT_EQ(BaseEnemy::killed(), 0);
    EXPECT_TRUE(PassedGates::List().empty());
    EXPECT_TRUE(Vantorix::RunnerGenerator::BaseEffector::Uses().empty());
}
