/*
 * Feeds hand-made gate rows straight to the static Choose and checks which index comes back; no
 * scene or runtime is built. One test covers a fresh choice, the other a choice made with an
 * earlier pick in hand.
 */
#include <gtest/gtest.h>

#include "bot/GateChooser.h"

using Vantorix::Debug::GateChooser;
using Vantorix::Debug::GateView;

TEST(GateChooser, PicksTheBestGateOfTheNearestRow) {
    struct Case {
        const char* what;
        std::vector<GateView> gates;
        // Index into gates, or -1 when there is nothing to choose from.
        int expected;
    };
    const std::vector<Case> cases = {
        {"positive beats negative", {{"Range", -3, 0, -1.5f, 10, 0}, {"Range", 2, 0, 1.5f, 10, 0}}, 1},
        {"a year gate beats a small range gate", {{"Year", 10, 0, -1.5f, 10, 0}, {"Range", 2, 0, 1.5f, 10, 0}}, 0},
        {"only the nearest row counts", {{"Range", 1, 0, -1.5f, 10, 0}, {"Range", 0, 0, 1.5f, 10, 0}, {"Year", 50, 0, 1.5f, 30, 1}}, 0},
        {"rows behind are ignored", {{"Year", 50, 0, 1.5f, -2, 0}, {"Range", 1, 0, -1.5f, 12, 1}}, 1},
        {"a far gate that can still be shot up wins", {{"FireRate", -2, 1, -1.5f, 20, 0}, {"FireRate", 0, 0, 1.5f, 20, 0}}, 0},
        {"an empty bullet gate gives nothing", {{"AdditionalBullet", 0, 0, -1.5f, 10, 0}, {"Money", 5, 0, 1.5f, 10, 0}}, 1},
        {"the least bad of two bad gates", {{"Year", -10, 0, -1.5f, 3, 0}, {"Year", -5, 0, 1.5f, 3, 0}}, 1},
        {"nothing ahead", {}, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(GateChooser::Choose(c.gates, 4.0f, 1.5f), c.expected) << c.what;
}

// The last argument is the index held so far, -1 for none. With index 0 held, 2.2 against 2 does
// not move the pick, but 6 against 2 does.
TEST(GateChooser, KeepsItsPickUnlessAnotherIsClearlyBetter) {
    std::vector<GateView> row = {{"Range", 2, 0, -1.5f, 10, 0}, {"Range", 2.2f, 0, 1.5f, 10, 0}};
    EXPECT_EQ(GateChooser::Choose(row, 4, 1.5f, -1), 1);
    EXPECT_EQ(GateChooser::Choose(row, 4, 1.5f, 0), 0) << "a hair better is no reason to swing across";
    row[1].value = 6;
    EXPECT_EQ(GateChooser::Choose(row, 4, 1.5f, 0), 1);
}
