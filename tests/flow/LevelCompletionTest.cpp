#include <limits>
#include <map>
#include <memory>

#include "core/Utilities.h"
#include "data/Wallet.h"
#include "flow/GameFixture.h"
#include "platform/physics/Collider.h"
#include "report/RunReport.h"
#include "runner/CompletedLevelController.h"
#include "runner/RunnerCollisionController.h"
#include "runner_kit/Runner.h"
#include "ui/ChanceMeter.h"
#include "ui/CompletedScreen.h"

using namespace Vantorix::Managers;
using GMState = GameManager::State;

namespace {
void PlayLevel(GameFixture& f, int index) {
    const std::string i = std::to_string(index);
    ASSERT_TRUE(f.RunUntil("WaitTapToPlayStart:" + i) || f.RunUntil("WaitPlayerActStart:" + i));
    if (GameFixture::GM()->m_State == GMState::WaitingTapToPlay) GameFixture::Tap();
    ASSERT_TRUE(f.RunUntil("WaitPlayerActStart:" + i));
    GameFixture::GM()->m_IsPlayerAct = true;
    ASSERT_TRUE(f.RunUntil("PlayStart:" + i));
    f.Frames(2);
}
} // namespace

// The level-complete trigger and the runner's own handler both report the win of one level:
// its coins reach the wallet once, and a report after the loop has moved on changes nothing.
// The next level's win is credited again.
TEST_F(GameFixture, ALevelsCoinsAreCreditedOnceHoweverOftenItsWinIsReported) {
    Boot();
    PlayLevel(*this, 0);
    auto* trigger = CompletedLevelController::Instance();
    auto* runner = Vantorix::RunnerGenerator::Runner::Instance();
    ASSERT_NE(trigger, nullptr);
    ASSERT_NE(runner, nullptr);
    auto* collisions = dynamic_cast<RunnerCollisionController*>(runner->m_RunnerCollisionController.get());
    ASSERT_NE(collisions, nullptr);
    EXPECT_EQ(trigger->tag(), "LevelCompleted");

    D().m_InGameCurrencies.m_Coin.m_Value = 120;
    trigger->LevelFinish();
    EXPECT_EQ(GM()->m_State, GMState::Completed);
    EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, 120);
    EXPECT_EQ(D().m_CompletedLevelCount, 1);
    EXPECT_FALSE(trigger->gameObject()->GetComponent<eng::Collider>()->enabled());
    collisions->OnTriggerEntered(*trigger->gameObject()->GetComponent<eng::Collider>());
    EXPECT_EQ(GM()->m_State, GMState::Completed);
    EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, 120) << "the second report credits nothing";

    ASSERT_TRUE(RunUntil("LevelCompleteStart:0"));
    D().m_InGameCurrencies.m_Coin.m_Value = 0; // the reward screen has counted them out
    GM()->NextLevel();
    GM()->CompleteLevel(); // late, from a weapon still on the old track
    EXPECT_EQ(GM()->m_State, GMState::NextLevel) << "the loop is not pulled back";
    EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, 120);

    PlayLevel(*this, 1);
    D().m_InGameCurrencies.m_Coin.m_Value = 30;
    D().m_CompletedLevelCount = 5; // at the highest item level already
    ASSERT_NE(CompletedLevelController::Instance(), nullptr);
    CompletedLevelController::Instance()->LevelFinish();
    GM()->CompleteLevel();
    EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, 150);
    EXPECT_EQ(D().m_CompletedLevelCount, 5) << "held at m_MaximumItemLevel";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Whatever runs between the win and the next level (reports of the win, the reward effect or
// none, the next-level step), the level's coins reach the wallet once; a wallet near the 64-bit
// limit holds there with one warning when the level pays.
TEST_F(GameFixture, ALevelPaysOnceInAnyOrderAndAFullWalletHoldsAtTheLimit) {
    Boot();
    PlayLevel(*this, 0);
    D().m_InGameCurrencies.m_Coin.m_Value = 70;
    GM()->CompleteLevel();
    ASSERT_TRUE(RunUntil("LevelCompleteStart:0"));
    GM()->CompleteLevel();
    GM()->NextLevel(); // before the reward effect emptied the level's count
    ASSERT_TRUE(RunUntil("NextLevelEnd:1", 600));
    Frames(2);
    EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, 70);
    EXPECT_EQ(GM()->creditedCoins(), 70);

    PlayLevel(*this, 1);
    const int64_t max = std::numeric_limits<int64_t>::max();
    D().m_Currencies.m_Coin.m_Value = max - 10;
    D().m_InGameCurrencies.m_Coin.m_Value = 50;
    GM()->CompleteLevel();
    GM()->CompleteLevel();
    EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, max);
    ASSERT_TRUE(RunUntil("LevelCompleteStart:1"));
    GM()->NextLevel(); // the coins are still held: not paid again
    ASSERT_TRUE(RunUntil("NextLevelEnd:2", 600));
    Frames(2);
    EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, max);
    EXPECT_EQ(CountLogged(warnings, "held at the limit"), 1) << ::testing::PrintToString(warnings);
}

// Through the shipped completed screen: a level won by a bonus block, with an income still on
// its way, pays what it counted; the meter offers that number; a collect pays it once more and
// leads on to the next level, and a claim after it pays nothing. Each won level raises the
// completed-level count once, and the popup shows it. A level left with nothing chosen reports
// no reward.
TEST_F(GameFixture, ACollectPaysTheLevelsCoinsOnceMoreAndEveryWinCountsOnce) {
    using Vantorix::Data::Wallet;
    Boot();
    auto* report = static_cast<Vantorix::Debug::RunReport*>(
        rt->AddModule(std::make_unique<Vantorix::Debug::RunReport>((dataDir / "report.json").string())));
    PlayLevel(*this, 0);
    const int64_t start = Wallet::Balance();
    Wallet::AddLevelCoins(15, Wallet::Block);
    Wallet::AddLevelCoins(5, Wallet::Pickup, 0.5f);
    GM()->CompleteLevel(); // as a hand weapon running into a bonus block does
    EXPECT_EQ(Wallet::Balance(), start + 20) << "the coin still on its way belongs to the level";
    EXPECT_EQ(D().m_CompletedLevelCount, 1);

    ASSERT_TRUE(RunUntil("LevelCompleteStart:0"));
    auto* screen = Vantorix::UI::CompletedScreen::Instance();
    ASSERT_NE(screen, nullptr);
    ASSERT_GE(screen->m_FireRate.size(), 3u);
    using Vantorix::Core::Utilities::Utilities;
    ASSERT_GE(screen->m_GloveSpriteList.size(), 2u);
    auto popup = [screen](size_t step) {
        return "Fire Rate: +" + Utilities::GeneralNumber(screen->m_FireRate[step]) + " => +" +
               Utilities::GeneralNumber(screen->m_FireRate[step + 1]);
    };
    EXPECT_EQ(screen->m_FireRateText.get()->text(), popup(0));
    auto* meter = screen->m_ChanceMeter.get();
    ASSERT_NE(meter, nullptr);
    Frames(30);
    EXPECT_EQ(meter->m_BaseReward, 20);
    EXPECT_EQ(meter->m_RewardText.get()->text(), "+20");
    meter->OnBtnClickRewardCollect();
    meter->OnBtnClickRewardClaim();
    ASSERT_TRUE(RunUntil("NextLevelStart:0", 900)) << "a collect leads on to the next level";
    EXPECT_EQ(Wallet::Balance(), start + 40);

    PlayLevel(*this, 1);
    GM()->CompleteLevel();
    EXPECT_EQ(D().m_CompletedLevelCount, 2);
    ASSERT_TRUE(RunUntil("LevelCompleteStart:1"));
    EXPECT_EQ(screen->m_FireRateText.get()->text(), popup(1)) << "the popup shows the second win";
    Frames(2);
    GM()->NextLevel(); // left with nothing chosen
    ASSERT_TRUE(RunUntil("WaitPlayerActStart:2", 900));

    const auto& levels = report->levels();
    ASSERT_GE(levels.size(), 3u);
    EXPECT_EQ(levels[0].levelCoins, 20);
    EXPECT_EQ(levels[0].multiplierClaimed, 1);
    EXPECT_EQ(levels[0].rewardCoins, 20);
    const std::map<std::string, int64_t> paid = {{"pickup", 5},  {"enemy", 0}, {"block", 15}, {"reward", 20},
                                                 {"upgrade", 0}, {"shop", 0},  {"debug", 0}};
    EXPECT_EQ(levels[0].ledger, paid);
    EXPECT_EQ(levels[0].balanceAfter, start + 40);
    EXPECT_EQ(levels[1].multiplierClaimed, 0);
    EXPECT_EQ(levels[1].rewardCoins, 0);
    EXPECT_EQ(levels[1].balanceAfter, start + 40);
    EXPECT_TRUE(errors.empty()) << errors.front();
}
