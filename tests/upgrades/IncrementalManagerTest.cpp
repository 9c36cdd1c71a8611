/*
 * Checks how upgrade levels are loaded from the save, bought with coins, stored again and
 * announced to listeners. The fixture writes a small tuning file and creates the manager, but
 * leaves Init to each test, so saved records can be put in place first. Purchases then go through
 * IncrementValue, and the tests compare the wallet, the level index, the saved records and the
 * log. Most amounts sit right at a limit, where a wrong comparison would show.
 */
#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "data/PlayerData.h"
#include "data/RemoteVariables.h"
#include "data/Wallet.h"
#include "platform/scene/GameObject.h"
#include "upgrades/IncrementalManager.h"

using namespace Vantorix::IncrementalIdle;
using Vantorix::Data::Local::GameData;
using Vantorix::Data::Local::PlayerData;
using Saved = Vantorix::Data::Local::IncrementalProperty;

namespace {
struct Upgrades : DataFixture {
    IncrementalManager* im = nullptr;
    std::vector<std::pair<std::string, IncrementalValue>> upgraded;

    void SetUp() override {
        DataFixture::SetUp();
        // Written before the manager exists. FireRate carries index 2 here so that a first start,
        // which must begin at 0, can be told from one that keeps the tuning's index.
        t.Write("Resources/Programming/Assets/RemoteVariables.asset.json", R"({"type": "RemoteVariables", "fields": {
            "m_IncrementalData": {"m_List": [
              {"m_Id": "FireRate", "m_CurrentValueIndex": 2,
               "m_Values": [{"m_Cost": 0, "m_Value": 1}, {"m_Cost": 50, "m_Value": 1.5}, {"m_Cost": 60, "m_Value": 2}]},
              {"m_Id": "Money", "m_Values": [{"m_Cost": 0, "m_Value": 10}, {"m_Cost": 0, "m_Value": 11}]}]}}})");
        im = eng::GameObject::Create("Upgrades")->AddComponent<IncrementalManager>();
        im->AddUpgradeListener([this](const std::string& id, const IncrementalValue& v) { upgraded.emplace_back(id, v); });
    }
    GameData& D() { return *PlayerData::Instance()->m_Data; }
    IncrementalProperty& FireRate() { return *im->GetProperty("FireRate"); }
};
} // namespace

TEST_F(Upgrades, FirstStartSavesEveryPropertyAtItsFirstLevel) {
    im->Init();
    EXPECT_EQ(D().m_IncrementalData.m_Data, (std::vector<Saved>{{"FireRate", 0}, {"Money", 0}}));
    EXPECT_EQ(FireRate().m_CurrentValueIndex, 0) << "the tuning's own index is overridden on first start";
    EXPECT_FLOAT_EQ(FireRate().GetCurrentValue().m_Value, 1);
}

TEST_F(Upgrades, BuyingWithExactlyTheCostLeavesZeroAndReportsTheNewLevel) {
    im->Init();
    // The price is that of the level being bought: index 1 costs 50, and its entry {50, 1.5} is
    // also what the listener receives.
    D().m_Currencies.m_Coin.m_Value = 50;
    im->IncrementValue("FireRate");
    EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, 0);
    EXPECT_EQ(FireRate().m_CurrentValueIndex, 1);
    EXPECT_EQ(D().m_IncrementalData.m_Data, (std::vector<Saved>{{"FireRate", 1}, {"Money", 0}}));
    ASSERT_EQ(upgraded.size(), 1u);
    EXPECT_EQ(upgraded[0].first, "FireRate");
    EXPECT_EQ(upgraded[0].second.m_Cost, 50);
    EXPECT_FLOAT_EQ(upgraded[0].second.m_Value, 1.5f);

    // The next level costs 60 and the wallet holds 0, so nothing may change and no listener may be
    // called.
    im->IncrementValue("FireRate");
    EXPECT_EQ(t.infos.back(), "Insufficient Coin (FireRate)");
    EXPECT_EQ(FireRate().m_CurrentValueIndex, 1);
    EXPECT_EQ(upgraded.size(), 1u);
}

TEST_F(Upgrades, BalanceOneCoinShortOfTheCostBuysNothingAtAnySize) {
    im->Init();
    // One coin apart is lost in a float from 2^24 on.
    auto& costs = FireRate().m_Values;
    // As a float, 16777217 rounds to 16777216, which equals the balance, so the purchase would
    // pass. The largest int64_t and the number below it both round to 2^63 even as a double.
    for (const int64_t cost : {int64_t{16777217}, int64_t{1} << 53, std::numeric_limits<int64_t>::max()}) {
        SCOPED_TRACE(cost);
        costs[1].m_Cost = cost;
        D().m_Currencies.m_Coin.m_Value = cost - 1;
        im->IncrementValue("FireRate");
        EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, cost - 1);
        EXPECT_EQ(FireRate().m_CurrentValueIndex, 0);
    }
}

TEST_F(Upgrades, LastLevelAndUnknownIdsChargeNothing) {
    // Index 2 is the last of the three FireRate levels. The record must be set before Init, which
    // reads it.
    D().m_IncrementalData.m_Data = {{"FireRate", 2}};
    im->Init();
    D().m_Currencies.m_Coin.m_Value = 1000;
    im->IncrementValue("FireRate");
    EXPECT_EQ(t.infos.back(), "Max Level (FireRate)");
    im->IncrementValue("Speed");
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_EQ(t.errors[0], "[Upgrades] Property Not Found (Speed)");
    // The lookup logs by itself, so this direct call adds the second error.
    EXPECT_EQ(im->GetProperty("Speed"), nullptr);
    EXPECT_EQ(t.errors.size(), 2u);
    EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, 1000);
    EXPECT_TRUE(upgraded.empty());
    // Called on the property itself, without the manager: the last level holds there too, and the
    // refusal is returned as false.
    EXPECT_FALSE(FireRate().IncrementValue());
    EXPECT_EQ(t.infos.back(), "[FireRate] Value has reached max value");
}

// A price below zero in the tuning would pay the player for buying: refused, the wallet and
// its ledger untouched.
TEST_F(Upgrades, ANegativeCostIsRefusedWithAnError) {
    im->Init();
    D().m_Currencies.m_Coin.m_Value = 10;
    // A plain "balance >= cost" test would let this through, since 10 is above -500, and
    // subtracting the cost would leave 510.
    FireRate().m_Values[1].m_Cost = -500;
    im->IncrementValue("FireRate");
    EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, 10);
    EXPECT_EQ(FireRate().m_CurrentValueIndex, 0);
    EXPECT_TRUE(upgraded.empty());
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_NE(t.errors[0].find("Negative cost -500"), std::string::npos) << t.errors[0];
    EXPECT_TRUE(Vantorix::Data::Wallet::SessionLedger().empty());
}

TEST_F(Upgrades, StaleRecordsAreIgnoredThenDropped) {
    D().m_IncrementalData.m_Data = {{"Old", 3}, {"FireRate", 1}};
    im->Init();
    EXPECT_EQ(FireRate().m_CurrentValueIndex, 1);
    EXPECT_EQ(im->GetProperty("Money")->m_CurrentValueIndex, 0) << "no record: the tuning index stays";
    // The purchase saves the list anew from the tuned properties: "Old" disappears and "Money",
    // which had no record, gains one.
    D().m_Currencies.m_Coin.m_Value = 60;
    im->IncrementValue("FireRate");
    EXPECT_EQ(D().m_IncrementalData.m_Data, (std::vector<Saved>{{"FireRate", 2}, {"Money", 0}}));
}

TEST_F(Upgrades, LevelsOutsideTheTableAreHeldInside) {
    // One index past the end and one below zero: 9 is held at 2 and -2 at 0, with one warning for
    // each.
    D().m_IncrementalData.m_Data = {{"FireRate", 9}, {"Money", -2}};
    im->Init();
    EXPECT_EQ(FireRate().m_CurrentValueIndex, 2);
    EXPECT_EQ(im->GetProperty("Money")->m_CurrentValueIndex, 0);
    EXPECT_EQ(t.warnings.size(), 2u);
    EXPECT_EQ(D().m_IncrementalData.m_Data, (std::vector<Saved>{{"FireRate", 2}, {"Money", 0}}))
        << "the next save stores the level in effect";
    // A "Money" table shorter than the level index pays its last entry.
    const IncrementalProperty& money = *im->GetProperty("Money");
    EXPECT_FLOAT_EQ(money.GetValue(0).m_Value, 10);
    EXPECT_FLOAT_EQ(money.GetValue(1).m_Value, 11);
    EXPECT_FLOAT_EQ(money.GetValue(250).m_Value, 11);
    EXPECT_FLOAT_EQ(IncrementalProperty().GetCurrentValue().m_Value, 0) << "an empty table reads zero";
}

TEST_F(Upgrades, ListenersAddAndRemoveThemselves) {
    im->Init();
    D().m_Currencies.m_Coin.m_Value = 1000;
    std::vector<int> seen;
    int second = 0;
    // The lambda takes second by reference because that id is not known until the next Add
    // returns.
    const int first = im->onPropertyUpgraded.Add([&](const std::string&, const IncrementalValue&) {
        seen.push_back(1);
        im->onPropertyUpgraded.Remove(second); // takes effect from the next purchase on
    });
    second = im->onPropertyUpgraded.Add([&](const std::string&, const IncrementalValue&) { seen.push_back(2); });
    im->IncrementValue("FireRate");
    // Listener 2 is removed while the first purchase is being announced, yet still hears of it. On
    // the second purchase listener 1 removes the same id again, which must do no harm.
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    im->IncrementValue("FireRate");
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1}));
    im->onPropertyUpgraded.Remove(first);
    EXPECT_EQ(im->onPropertyUpgraded.size(), 1u) << "the fixture's own listener is left";
}
