#include <gtest/gtest.h>

#include <limits>
#include <numeric>

#include "data/DataFixture.h"
#include "data/LocalVariables.h"
#include "data/PlayerData.h"
#include "data/Wallet.h"

using Vantorix::Data::LocalVariables;
using Vantorix::Data::Wallet;
using namespace Vantorix::Data::Local;

namespace {
struct WalletTest : DataFixture {
    GameData& D() { return *PlayerData::Instance()->m_Data; }
    void Load(int64_t coins) {
        WriteFile(R"({"m_Currencies": {"m_Coin": {"m_Value": )" + std::to_string(coins) + "}}}");
        PlayerData::LoadData();
    }
    // The promise every frame of the game relies on.
    void ExpectBalanced(const char* when) {
        const auto ledger = Wallet::SessionLedger();
        int64_t sum = 0;
        for (const auto& [source, v] : ledger) {
            EXPECT_TRUE(Wallet::IsSource(source)) << source;
            sum += v;
        }
        EXPECT_EQ(Wallet::Balance(), Wallet::SessionStartBalance() + sum) << when;
        EXPECT_GE(Wallet::Balance(), 0) << when;
    }
    int64_t Booked(const char* source) {
        const auto ledger = Wallet::SessionLedger();
        const auto it = ledger.find(source);
        return it == ledger.end() ? 0 : it->second;
    }
};
} // namespace

TEST_F(WalletTest, EveryChangeIsBookedAndSpendingBeyondTheBalanceIsRefused) {
    Load(1000);
    EXPECT_EQ(Wallet::SessionStartBalance(), 1000);
    EXPECT_TRUE(Wallet::SessionLedger().empty());

    EXPECT_TRUE(Wallet::Spend(300, Wallet::Upgrade));
    EXPECT_TRUE(Wallet::Spend(700, Wallet::Shop)) << "a balance equal to the cost is enough";
    EXPECT_EQ(Wallet::Balance(), 0);
    EXPECT_FALSE(Wallet::Spend(1, Wallet::Upgrade));
    EXPECT_FALSE(Wallet::Spend(-5, Wallet::Shop)) << "a negative price would pay out";
    EXPECT_EQ(Wallet::Earn(-5, Wallet::Reward), 0);
    EXPECT_FALSE(Wallet::SetBalance(-1, Wallet::Debug));
    EXPECT_EQ(Wallet::Balance(), 0);
    ExpectBalanced("after refusals");

    EXPECT_TRUE(Wallet::SetBalance(50000, Wallet::Debug));
    PlayerData::SaveData(); // the record is replaced by a copy; the ledger stays with the wallet
    EXPECT_EQ(Wallet::Earn(40, Wallet::Reward), 40);
    EXPECT_EQ(Booked(Wallet::Upgrade), -300);
    EXPECT_EQ(Booked(Wallet::Shop), -700);
    EXPECT_EQ(Booked(Wallet::Debug), 50000);
    EXPECT_EQ(Booked(Wallet::Reward), 40);
    ExpectBalanced("after a debug set and a save");

    PlayerData::ResetData();
    EXPECT_EQ(Wallet::Balance(), 0);
    ExpectBalanced("after a reset");

    // Loading again (a reboot within the run) keeps the session's account and books what the
    // file changed.
    Wallet::Earn(70, Wallet::Reward);
    PlayerData::LoadData();
    EXPECT_EQ(Wallet::Balance(), 0) << "the file was written by the reset";
    EXPECT_EQ(Wallet::SessionStartBalance(), 1000);
    ExpectBalanced("after a reload");
}

// A level's coins count while it is played, are credited once when it is won (incomes still on
// their way included), and its reward is that credit times the multiplier, paid once.
TEST_F(WalletTest, ALevelPaysWhatItCountedOnceAndItsRewardIsThatTimesTheMultiplier) {
    Load(100);
    EXPECT_EQ(Wallet::AddLevelCoins(10, Wallet::Pickup), 0) << "no level is open yet";
    Wallet::BeginLevel();
    for (int i = 0; i < 3; ++i) Wallet::AddLevelCoins(5, Wallet::Pickup);
    EXPECT_EQ(Wallet::AddLevelCoins(15, Wallet::Block, 0.5f), 15);
    EXPECT_EQ(Wallet::LevelCoins(), 15) << "the block's coins are still on their way";
    Wallet::ClearLevelCoins();
    EXPECT_EQ(Wallet::LevelCoins(), 15) << "an open level's coins are not emptied";
    EXPECT_EQ(LocalVariables::Instance()->m_TotalEarnedMoney, 15);

    EXPECT_EQ(Wallet::CreditLevel(), 30);
    EXPECT_EQ(Wallet::LevelCredit(), 30);
    EXPECT_EQ(Wallet::LevelCoins(), 30) << "what the reward screen shows is what was credited";
    EXPECT_EQ(Wallet::Balance(), 130);
    EXPECT_EQ(Wallet::CreditLevel(), 0) << "a second report pays nothing";
    t.Frames(60); // the block's delayed count comes due: already credited
    EXPECT_EQ(Wallet::AddLevelCoins(7, Wallet::Enemy), 0) << "an income after the credit would change the shown number";
    EXPECT_EQ(Wallet::Balance(), 130);

    EXPECT_EQ(Wallet::PayLevelReward(3), 90);
    EXPECT_EQ(Wallet::PayLevelReward(3), 0);
    EXPECT_EQ(Wallet::RewardsPaid(), 1);
    EXPECT_EQ(Wallet::LastRewardMultiplier(), 3);
    EXPECT_EQ(Wallet::Balance(), 220);
    EXPECT_EQ(Booked(Wallet::Pickup), 15);
    EXPECT_EQ(Booked(Wallet::Block), 15);
    EXPECT_EQ(Booked(Wallet::Reward), 90);
    Wallet::ClearLevelCoins();
    EXPECT_EQ(Wallet::LevelCoins(), 0);
    ExpectBalanced("after a level");

    // A lost level: its coins and the incomes still on their way count for nothing.
    Wallet::BeginLevel();
    Wallet::AddLevelCoins(40, Wallet::Pickup, 0.5f);
    Wallet::BeginLevel();
    t.Frames(60);
    EXPECT_EQ(Wallet::LevelCoins(), 0);
    // Coins taken away by a tester stop at 0; a count changed by hand is booked as a debug change.
    Wallet::AddLevelCoins(-10, Wallet::Debug);
    EXPECT_EQ(Wallet::LevelCoins(), 0);
    D().m_InGameCurrencies.m_Coin.m_Value = 25;
    EXPECT_EQ(Wallet::CreditLevel(), 25);
    EXPECT_EQ(Wallet::PayLevelReward(1), 25) << "a collect pays the level's coins once more";
    EXPECT_EQ(Booked(Wallet::Debug), 25);
    ExpectBalanced("after a hand-changed level");
}

TEST_F(WalletTest, AFullWalletHoldsAtTheLimitAndTheLedgerStillAddsUp) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    Load(kMax - 10);
    Wallet::BeginLevel();
    Wallet::AddLevelCoins(50, Wallet::Pickup);
    EXPECT_EQ(Wallet::CreditLevel(), 10);
    EXPECT_EQ(Wallet::Balance(), kMax);
    EXPECT_EQ(Wallet::PayLevelReward(1000), 0);
    EXPECT_EQ(Wallet::Multiply(kMax / 2, 3), kMax);
    EXPECT_EQ(Wallet::Earn(1, Wallet::Reward), 0);
    ExpectBalanced("at the limit");
    ASSERT_EQ(t.warnings.size(), 1u) << "held at the limit: said once";
    EXPECT_NE(t.warnings[0].find("limit"), std::string::npos) << t.warnings[0];
}

TEST_F(WalletTest, ANegativeSavedBalanceIsReadAsZeroWithAWarning) {
    Load(-760);
    EXPECT_EQ(Wallet::Balance(), 0);
    EXPECT_EQ(Wallet::SessionStartBalance(), 0);
    ASSERT_EQ(t.warnings.size(), 1u);
    EXPECT_NE(t.warnings[0].find("m_Value is negative (-760)"), std::string::npos) << t.warnings[0];
    EXPECT_FALSE(Wallet::Spend(1, Wallet::Shop));
}
