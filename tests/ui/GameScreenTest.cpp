/*
 * Exercises the coin income path and the handlers of GameScreen on a screen assembled in code. The
 * fixture gives the screen an income upgrade, a coin emitter, an end button and a merge hint, then
 * lets one frame pass. Test bodies call the screen or Income directly, push simulated touches,
 * advance a clock that runs at about 60 frames a second, and read the results from the shared
 * player data, the object states and a log of raised events. Both the coin count and the tutorial
 * flag live in that shared data, so set-up resets them before each test.
 */
#include <cmath>
#include <limits>

#include "UiTestFixture.h"
#include "data/Wallet.h"
#include "flow/GameManager.h"
#include "platform/input/InputModule.h"
#include "platform/input/InputScript.h"
#include "platform/input/Touch.h"
#include "platform/ui/UIParticleEmitter.h"
#include "ui/GameScreen.h"
#include "upgrades/Income.h"
#include "upgrades/IncrementalManager.h"

using namespace Vantorix::UI;
using Vantorix::Data::Wallet;
using Vantorix::IncrementalIdle::Income;
using Vantorix::IncrementalIdle::IncrementalManager;

struct GameScreenTest : UiTest {
    GameScreen* screen = nullptr;
    eng::UIParticleEmitter* coins = nullptr;
    eng::GameObject* endButton = nullptr;
    eng::GameObject* hint = nullptr;
    IncrementalManager* upgrades = nullptr;
    std::vector<std::string> raised;

    void SetUp() override {
        UiTest::SetUp();
        upgrades = eng::GameObject::Create("Upgrades")->AddComponent<IncrementalManager>();
        screen = MakeScreen<GameScreen>("GameScreen");
        eng::GameObject* content = screen->ContentRoot();
        coins = eng::GameObject::Create("Coins", content->transform())->AddComponent<eng::UIParticleEmitter>();
        // Kept silent on enable, so that isPlaying() later proves that CreateMoneyIncome started
        // the burst.
        coins->m_PlayOnEnable = false;
        endButton = eng::GameObject::Create("EndButton", content->transform());
        // The button and the hint both start hidden, so finding either active in a test means the
        // screen switched it on.
        endButton->SetActive(false);
        hint = eng::GameObject::Create("Hint", content->transform());
        hint->SetActive(false);
        screen->m_MoneyParticle = coins;
        screen->m_SimulationCompleteButton = endButton;
        screen->m_MergeTutorial = hint;
        // The coin checks are absolute (0, then 8), so each test has to begin from an empty level
        // count.
        Wallet::BeginLevel();
        Data().m_TutorialHasShown = false;
        Vantorix::Managers::EventManager::StartListening(
            "SimulationFinished", Vantorix::Managers::EventListener(this, "log", [this](const Vantorix::Managers::EventParams* p) {
                // A non-null parameter pointer is logged under a different word, so comparing this
                // list checks both how often the event came and that it carried nothing.
                raised.push_back(p ? "with params" : "SimulationFinished");
            }));
        Frames(1);
    }
    // Overwrites the value at the upgrade's current index in place, without buying a level, and
    // reads it back the way the game does. An ASSERT in a helper ends only the helper: the test is
    // marked failed but its body goes on.
    void SetIncome(float value) {
        auto* p = upgrades->GetProperty("Income");
        ASSERT_NE(p, nullptr);
        p->m_Values.at(static_cast<size_t>(p->m_CurrentValueIndex)).m_Value = value;
        ASSERT_FLOAT_EQ(p->GetCurrentValue().m_Value, value);
    }
    static long long LevelCoins() { return Data().m_InGameCurrencies.m_Coin.m_Value; }
};

TEST(IncomeRounding, HalvesGoToTheEvenNeighbourAndExtremesStayInRange) {
    // Ties go to the even side: 2.5 gives 2, 3.5 gives 4, -1.5 gives -2. Everything else goes to
    // the nearest whole number, as 1.51 to 2 and -0.6 to -1.
    const std::pair<float, int> cases[] = {{2.5f, 2},  {3.5f, 4},  {-2.5f, -2}, {-1.5f, -2}, {7.5f, 8},
                                           {0.49f, 0}, {1.51f, 2}, {-0.6f, -1}, {0.0f, 0}};
    for (auto [in, out] : cases) EXPECT_EQ(Income::RoundCoins(in), out) << in;
    // A plain cast to int is undefined for NaN and for values beyond the int range, so these three
    // pin the defined answers: zero, and the nearest limit.
    EXPECT_EQ(Income::RoundCoins(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Income::RoundCoins(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Income::RoundCoins(-1e20f), std::numeric_limits<int>::min());
}

TEST_F(GameScreenTest, IncomeIsMultipliedRoundedAndCountedHalfASecondLaterWhileTheScreenShowsTheBurst) {
    eng::GameObject* pickup = eng::GameObject::Create("Pickup");
    SetIncome(1.5f);
    EXPECT_EQ(Income::Earn(5, Wallet::Pickup), 8) << "1.5 x 5 = 7.5 rounds to 8";
    // The total below is 8 and not 16: Earn books the coins, while this call only shows the burst
    // and adds none of its own.
    screen->CreateMoneyIncome(5, pickup->transform());
    EXPECT_TRUE(coins->isPlaying());
    EXPECT_EQ(coins->emitterTransform(), pickup->transform());
    SetIncome(3.0f); // too late for the income already made
    // The two waits bracket the half second: at 0.45 s nothing is counted, at 0.55 s all 8 are.
    Seconds(0.45f);
    EXPECT_EQ(LevelCoins(), 0);
    Seconds(0.1f);
    EXPECT_EQ(LevelCoins(), 8);

    // Each income is rounded by itself: 1.25 x 2 = 2.5 becomes 2 twice, so 8 goes to 10 and then
    // 12. Rounding the sum of 5 would have ended on 13.
    SetIncome(1.25f);
    Income::Earn(2, Wallet::Pickup);
    // Ten frames set the incomes about 0.17 s apart, so after the next 0.45 s the first is about
    // 0.62 s old and paid, while the second is still waiting.
    Frames(10);
    Income::Earn(2, Wallet::Pickup);
    Seconds(0.45f);
    EXPECT_EQ(LevelCoins(), 10) << "2.5 rounds to 2, and the second income is not due yet";
    Seconds(0.2f);
    EXPECT_EQ(LevelCoins(), 12);
}

TEST_F(GameScreenTest, WithoutAnIncomeUpgradeTheCoinsArePaidPlain) {
    // The destroyed manager gets a frame to go away before Earn looks for the property. The
    // missing upgrade then counts as a factor of one and is reported as an error.
    eng::Object::Destroy(upgrades->gameObject());
    Frames(1);
    Income::Earn(4, Wallet::Enemy);
    Seconds(0.6f);
    EXPECT_EQ(LevelCoins(), 4);
    EXPECT_TRUE(Logged(errors, "No \"Income\" upgrade property"));
}

TEST_F(GameScreenTest, LaterVisitsOfTheMergeAreaShowTheEndButtonAfterOneSecond) {
    Data().m_TutorialHasShown = true;
    screen->ShowTutorial();
    // 59 frames are just under a second and 61 just over. No touch is pushed, so time alone brings
    // the button.
    Frames(59);
    EXPECT_FALSE(endButton->activeSelf());
    Frames(2);
    EXPECT_TRUE(endButton->activeSelf());
    EXPECT_FALSE(hint->activeSelf()) << "the hint is never shown again";
}

TEST_F(GameScreenTest, FirstVisitWaitsTwoSecondsThenForATouch) {
    auto* input = eng::InputModule::Get();
    screen->ShowTutorial();
    EXPECT_TRUE(hint->activeSelf());
    // This press starts and ends inside the wait. By 2.5 s it must have left no trace that would
    // close the hint.
    input->PushFingerDown(0, {500, 500});
    Seconds(1.5f);
    input->PushFingerUp(0, {500, 500});
    Seconds(1.0f);
    EXPECT_FALSE(endButton->activeSelf()) << "a touch inside the first two seconds does not count";
    EXPECT_TRUE(hint->activeSelf());
    // The press is enough: the button is checked while the finger is still down.
    input->PushFingerDown(0, {500, 500});
    Frames(2);
    EXPECT_TRUE(endButton->activeSelf());
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_TRUE(Data().m_TutorialHasShown);
    input->PushFingerUp(0, {500, 500});
    Frames(1);
}

// A click whose press and release arrive between two frames (a touchpad tap) ends the hint.
TEST_F(GameScreenTest, AQuickClickDismissesTheMergeHint) {
    screen->ShowTutorial();
    Seconds(2.2f);
    eng::InputScript script;
    std::string error;
    // Both times fall inside one frame of roughly 0.017 s, so no frame ends with the finger down.
    // Code that looked only at fingers still held would miss this click.
    ASSERT_TRUE(eng::InputScript::Parse(R"({"events": [{"time": 0.005, "type": "down", "x": 500, "y": 500},
                                                       {"time": 0.006, "type": "up"}]})",
                                        "quick.json", script, &error))
        << error;
    eng::InputModule::Get()->SetScript(script);
    Frames(3);
    EXPECT_TRUE(endButton->activeSelf());
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_TRUE(Data().m_TutorialHasShown);
    EXPECT_EQ(eng::Touch::fingerCount(), 0) << "and the finger is lifted after";
}

TEST_F(GameScreenTest, AFingerHeldWhenTheTwoSecondsEndCompletesOnThatFrame) {
    auto* input = eng::InputModule::Get();
    // The finger goes down before the tutorial starts, so no new press arrives later and the held
    // state itself has to count.
    input->PushFingerDown(0, {500, 500});
    Frames(1);
    screen->ShowTutorial();
    int frames = 0;
    // The cap of 200 ends the loop if the button never comes; the check for about 120 frames (two
    // seconds) then fails.
    while (!endButton->activeSelf() && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 1);
    input->PushFingerUp(0, {500, 500});
    Frames(1);
}

TEST_F(GameScreenTest, EndOfMergeRaisesSimulationFinishedEveryTimeWithoutParameters) {
    // Two calls must give two entries, so the screen may not remember that it has already ended a
    // merge.
    screen->SimulationEnd();
    screen->SimulationEnd();
    EXPECT_EQ(raised, (std::vector<std::string>{"SimulationFinished", "SimulationFinished"}));
}

TEST_F(GameScreenTest, DebugHandlersMoveCoinsAndTheFlowValue) {
    using Vantorix::Managers::GameManager;
    auto* gm = eng::GameObject::Create("GameManager")->AddComponent<GameManager>();
    screen->OnClickIncreaseCoin();
    screen->OnClickIncreaseCoin();
    screen->OnClickDecreaseCoin();
    // Two raises and one cut leave 10, with no frame run in between, so the handlers change the
    // count at once and not through the half-second delay.
    EXPECT_EQ(LevelCoins(), 10);
    screen->OnClickFailLevel();
    EXPECT_EQ(gm->m_State, GameManager::State::Failed);
    screen->OnClickFinishLevel();
    EXPECT_EQ(gm->m_State, GameManager::State::Finishing);
    eng::Object::Destroy(gm->gameObject());
}
