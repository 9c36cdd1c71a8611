#include <fstream>
#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "bot/AutoPlayer.h"
#include "flow/GameFixture.h"
#include "report/RunReport.h"
#include "runner/CompletedLevelController.h"
#include "ui/ChanceMeter.h"
#include "ui/CompletedScreen.h"
#include "upgrades/IncrementalManager.h"

using GMState = Vantorix::Managers::GameManager::State;

// Three levels through the real screens with the bot's taps: each level is won (the level-complete
// trigger reports it, as do a late weapon and the runner), the bot stops the meter on its best
// zone, buys upgrades on the wait screen and starts the next level. The wallet ends on what the
// levels and rewards paid less what the upgrades cost, in memory and in the save file.
struct BotThroughTheReward : GameFixture {};

TEST_F(BotThroughTheReward, ThreeLevelsPayOnceEachAndTheWalletMatchesTheReport) {
    RV().m_Parameters.m_ChanceMeterIndicatorSpeed = 0.8f;
    Boot();
    rt->AddModule(std::make_unique<Vantorix::Debug::AutoPlayer>());
    auto* report = static_cast<Vantorix::Debug::RunReport*>(
        rt->AddModule(std::make_unique<Vantorix::Debug::RunReport>((dataDir / "report.json").string())));
    const int64_t paid[] = {240, 130, 75};
    for (int level = 0; level < 3; ++level) {
        const std::string i = std::to_string(level);
        ASSERT_TRUE(RunUntil("PlayStart:" + i, 1200)) << "level " << i << ": " << ::testing::PrintToString(errors);
        Frames(60);
        D().m_InGameCurrencies.m_Coin.m_Value = paid[level];
        auto* trigger = CompletedLevelController::Instance();
        ASSERT_NE(trigger, nullptr);
        trigger->LevelFinish();
        GM()->CompleteLevel(); // a weapon still on the track reports it too
        ASSERT_TRUE(RunUntil("LevelCompleteStart:" + i));
        auto* screen = Vantorix::UI::CompletedScreen::Instance();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(RunUntil("NextLevelStart:" + i, 900)) << "the meter's reward leads on to the next level";
        EXPECT_TRUE(screen->rewardChosen());
        EXPECT_EQ(screen->m_ChanceMeter.get()->zoneHandlerRegistrations(), 1);
        GM()->CompleteLevel(); // late again, after the reward
    }
    ASSERT_TRUE(RunUntil("WaitPlayerActStart:3", 1200));
    Frames(120); // the bot shops before it plays

    const auto& levels = report->levels();
    ASSERT_GE(levels.size(), 3u);
    int64_t expected = 0;
    bool claimedAboveOne = false;
    int bought = 0;
    for (size_t k = 0; k < levels.size(); ++k) {
        const auto& l = levels[k];
        if (k < 3) {
            EXPECT_TRUE(l.completed) << k;
            EXPECT_EQ(l.levelCoins, paid[k]) << k;
            EXPECT_EQ(l.rewardCoins, paid[k] * l.multiplierClaimed) << k;
        }
        claimedAboveOne |= l.multiplierClaimed > 1;
        expected += l.levelCoins + l.rewardCoins;
        for (const auto& u : l.upgradesBought) {
            expected -= u.cost;
            ++bought;
        }
    }
    EXPECT_TRUE(claimedAboveOne) << "the bot stops the meter on a zone above 1";
    EXPECT_GT(bought, 0) << "the bot buys upgrades with what it earned";
    EXPECT_EQ(levels[1].upgradesBought.empty() && levels[2].upgradesBought.empty() && levels[3].upgradesBought.empty(), false);
    EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, expected);
    EXPECT_EQ(
        levels[2].balanceAfter, expected + [&] {
            int64_t c = 0;
            for (const auto& u : levels.back().upgradesBought) c += u.cost;
            return c;
        }() - (levels.size() > 3 ? levels[3].levelCoins + levels[3].rewardCoins : 0));

    if (::testing::Test::HasFailure()) fprintf(stderr, "%s\n", report->ToJson().dump(1).c_str());
    ASSERT_TRUE(Vantorix::Data::Local::PlayerData::SaveData());
    std::ifstream in(dataDir / "data.json");
    const auto saved = nlohmann::json::parse(in);
    EXPECT_EQ(saved["m_Currencies"]["m_Coin"]["m_Value"].get<int64_t>(), expected);
    EXPECT_EQ(saved["m_CurrentLevelIndex"].get<int>(), 3);
    EXPECT_TRUE(errors.empty()) << errors.front();
}
