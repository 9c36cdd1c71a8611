/*
 * Covers the screens that pay out and count rewards: the swinging multiplier meter, the weapon
 * upgrade popup, the currency bar and the flying coin effect. Each component is built in code on
 * an inactive object, given its references and timings, and only then switched on, so that it
 * starts with everything in place. Tests advance simulated time and compare label texts, callback
 * results and feedback play counts. The timings are chosen so that waits fall shortly before and
 * after a deadline worked out from the speeds. Coin amounts come from the shared player data, so
 * tests set them before the component reads them.
 */
#include <functional>
#include <limits>

#include "data/LocalVariables.h"
#include "data/RemoteVariables.h"
#include "platform/physics/Collider2D.h"
#include "platform/time/Time.h"
#include "pooling/ObjectPooler.h"
#include "ui/ChanceMeter.h"
#include "ui/CompletedScreen.h"
#include "ui/CurrencyBar.h"
#include "ui/RewardAnimator.h"
#include "ui/UiTestFixture.h"

using eng::GameObject;
using Vantorix::UI::ChanceMeter;
using Vantorix::UI::CurrencyBar;

namespace {
// A meter in code: a swing from x = 0 to x = 1000 over three zones of 2, 3 and 5, an indicator
// that reports the zones it enters, and the texts, buttons and change feedback.
struct Meter : UiTest {
    ChanceMeter* meter = nullptr;
    eng::Text *multiplier = nullptr, *bonus = nullptr, *reward = nullptr;
    eng::FeedbackPlayer* changed = nullptr;
    // One entry per callback, so comparing a list checks the amount and the number of payments
    // together.
    std::vector<int64_t> claimed, collected;
    eng::Collider2D* zones[3] = {};

    void SetUp() override {
        UiTest::SetUp();
        Vantorix::Data::LocalVariables::Instance()->m_ProductionType = Vantorix::Data::ProductionType::SoftLaunch;
        // Half a sweep a second: one way across the 1000 units takes two seconds and a round trip
        // four.
        Params().m_ChanceMeterIndicatorSpeed = 0.5f;
        Params().m_BtnCollectShowDelay = 3.0f;
        GameObject* root = GameObject::Create("Meter");
        // Inactive while it is wired up; the meter must not be enabled before its zones, texts and
        // buttons are set.
        root->SetActive(false);
        meter = root->AddComponent<ChanceMeter>();
        meter->m_Container = GameObject::Create("Container", root->transform());
        auto at = [&](const char* name, float x) {
            GameObject* go = GameObject::Create(name, root->transform());
            go->transform()->position({x, 0, 0});
            return go;
        };
        meter->m_StartPos = at("Start", 0)->transform();
        meter->m_EndPos = at("End", 1000)->transform();
        GameObject* ind = at("Indicator", 0);
        ind->AddComponent<eng::Collider2D>()->m_Size = {4, 4};
        meter->m_SelectorCollisionEmitter = ind->AddComponent<Vantorix::Core::CollisionEmitter>();
        meter->m_Indicator = ind->transform();
        const int values[] = {2, 3, 5};
        for (int i = 0; i < 3; ++i) {
            // Centres lie at 200, 500 and 800 and each zone is 200 wide, so they cover 100 to 300,
            // 400 to 600 and 700 to 900, with gaps in which the indicator touches none.
            GameObject* z = at("Zone", 200.0f + 300.0f * static_cast<float>(i));
            zones[i] = z->AddComponent<eng::Collider2D>();
            zones[i]->m_Size = {200, 50};
            meter->m_Multipliers.push_back({zones[i], values[i]});
        }
        auto text = [&](const char* n) { return GameObject::Create(n, root->transform())->AddComponent<eng::Text>(); };
        multiplier = text("Multiplier");
        bonus = text("Bonus");
        reward = text("Reward");
        meter->m_RewardMultiplierText = multiplier;
        meter->m_BonusRewardText = bonus;
        meter->m_RewardText = reward;
        meter->m_BtnClaim = GameObject::Create("Claim", root->transform())->AddComponent<Vantorix::Core::UI::CoreButton>();
        meter->m_BtnCollect = GameObject::Create("Collect", root->transform())->AddComponent<Vantorix::Core::UI::CoreButton>();
        changed = Player(root, "Changed");
        meter->m_OnChangeValueFeedback = changed;
        meter->onRewardClaimed = [this](int64_t r) { claimed.push_back(r); };
        meter->onRewardCollected = [this](int64_t r) { collected.push_back(r); };
        // Switched on last, now that every reference and callback is in place.
        root->SetActive(true);
    }
    static Vantorix::Data::Remote::Parameters& Params() { return Vantorix::Data::Remote::RemoteVariables::Instance()->m_Parameters; }
    float IndicatorX() const { return meter->m_Indicator.get()->position().x; }
    // Runs until the indicator stands inside a zone (and a physics step has seen it there).
    void RunInto(int zone) {
        // Stops within 60 units of the centre, well inside the half width of 100. The indicator
        // moves about 8 units a frame, so the two frames after the loop cannot carry it out. The
        // limit of 600 frames, ten seconds, covers two full round trips and ends the wait if the
        // meter is stopped.
        for (int f = 0; f < 600 && std::abs(IndicatorX() - zones[zone]->transform()->position().x) > 60; ++f) Frames(1);
        Frames(2);
    }
    bool CollectShown() const { return meter->m_BtnCollect.get()->gameObject()->activeSelf(); }
};
} // namespace

TEST_F(Meter, ClaimPaysTheBaseTimesTheZoneUnderTheIndicatorOnce) {
    meter->Setup(150);
    EXPECT_EQ(reward->text(), "+150");
    RunInto(1);
    EXPECT_EQ(multiplier->text(), "3");
    // The bonus label already shows the product, 150 x 3, while the indicator is still moving.
    EXPECT_EQ(bonus->text(), "+450");
    meter->OnBtnClickRewardClaim();
    // The first press settles the reward. The second claim and the collect after it must do
    // nothing until the next Setup.
    meter->OnBtnClickRewardClaim();
    meter->OnBtnClickRewardCollect();
    EXPECT_EQ(claimed, (std::vector<int64_t>{450}));
    EXPECT_TRUE(collected.empty()) << "one reward per set-up, whatever is pressed after";
    const float stoppedAt = IndicatorX();
    Frames(30);
    EXPECT_FLOAT_EQ(IndicatorX(), stoppedAt) << "the indicator stays where it was stopped";

    // The abbreviated form for the next level's larger reward.
    meter->m_PrettyValue = true;
    // A fresh Setup on the same meter lets it pay and swing again. With 1500 as the base, zone 1
    // gives 4500, shown as 4.5K.
    meter->Setup(1500);
    RunInto(1);
    EXPECT_EQ(bonus->text(), "+4.5K");
    EXPECT_EQ(reward->text(), "+1.5K");
}

TEST_F(Meter, CollectPaysTheBaseWhateverZoneTheIndicatorIsOver) {
    meter->Setup(150);
    RunInto(2);
    EXPECT_EQ(multiplier->text(), "5");
    // The multiplier text reads 5, yet collecting hands over the plain 150. The claim after it
    // finds the reward already settled.
    meter->OnBtnClickRewardCollect();
    meter->OnBtnClickRewardClaim();
    EXPECT_EQ(collected, (std::vector<int64_t>{150}));
    EXPECT_TRUE(claimed.empty());
}

// A claim let go in the very frame the indicator came into a zone, before any trigger check saw
// it enter, pays that zone: the player gets what stands under the indicator.
TEST_F(Meter, AClaimTheTriggerCheckHasNotSeenYetPaysTheZoneUnderTheIndicator) {
    meter->Setup(100);
    meter->StopMeter();
    Frames(1);
    // The indicator is placed by hand and no frame runs before the claim, so no trigger can have
    // fired; only a look at the positions during the claim can find zone 2 and pay 100 x 5.
    meter->m_Indicator.get()->position(zones[2]->transform()->position());
    // The indicator had stayed near x = 0, short of the first zone at 100, so this 2 is the
    // starting value and not the result of an entry.
    EXPECT_EQ(meter->selectedMultiplyValue(), 2) << "nothing entered yet";
    meter->OnBtnClickRewardClaim();
    EXPECT_EQ(claimed, (std::vector<int64_t>{500}));
    EXPECT_EQ(multiplier->text(), "5");
}

TEST_F(Meter, TheIndicatorSweepsAtItsSpeedAndTurnsAtEachEnd) {
    meter->Setup(10);
    Seconds(1.0f);
    EXPECT_NEAR(IndicatorX(), 500, 20) << "half a sweep in a second at 0.5 sweeps per second";
    Seconds(1.0f);
    // After two seconds the sweep has just reached the far end, 2 x 0.5 = 1.
    EXPECT_NEAR(meter->sweep(), 1.0f, 0.02f);
    Seconds(0.5f);
    EXPECT_EQ(meter->direction(), -1);
    // Half a second past the turn is a quarter of the way back: 1000 - 250 = 750.
    EXPECT_NEAR(IndicatorX(), 750, 30);
    EXPECT_LE(IndicatorX(), 1000.0f) << "the overshoot is clamped for the placement";
    // Brings the total to 4.2 s, just past the four seconds of a round trip, so the direction must
    // have flipped a second time.
    Seconds(1.7f);
    EXPECT_EQ(meter->direction(), 1) << "back at the start it turns again";
}

TEST_F(Meter, TheCollectButtonShowsOnlyAfterItsDelayEvenWhenStoppedEarly) {
    meter->Setup(10);
    EXPECT_FALSE(CollectShown());
    // The delay of 3 s runs from Setup and not from the claim: 0.2 + 2.5 = 2.7 s is still too
    // early, and 3.1 s is past it.
    Seconds(0.2f);
    meter->OnBtnClickRewardClaim();
    Seconds(2.5f);
    EXPECT_FALSE(CollectShown());
    Seconds(0.4f);
    EXPECT_TRUE(CollectShown());
    // A new level's set-up hides it again, and the old delay does not bring it back early.
    meter->Setup(20);
    EXPECT_FALSE(CollectShown());
    // Measured again from the second Setup: hidden at 2.9 s, shown at 3.1 s.
    Seconds(2.9f);
    EXPECT_FALSE(CollectShown());
    Seconds(0.2f);
    EXPECT_TRUE(CollectShown());
}

TEST_F(Meter, ManyLevelsKeepOneZoneHandlerSoEachEntryPlaysTheFeedbackOnce) {
    // Were a handler added by each Setup, entering one zone would play the feedback three times.
    for (int level = 0; level < 3; ++level) meter->Setup(10);
    EXPECT_EQ(meter->zoneHandlerRegistrations(), 1);
    // Only the difference is compared, so plays from before the run into the zone do not matter.
    const int before = changed->playCount();
    RunInto(0);
    EXPECT_EQ(changed->playCount() - before, 1);
    // Disabling has to take the handler off, or enabling and setting up again would leave two.
    meter->gameObject()->SetActive(false);
    EXPECT_EQ(meter->zoneHandlerRegistrations(), 0) << "removed when disabled";
    meter->gameObject()->SetActive(true);
    meter->Setup(10);
    EXPECT_EQ(meter->zoneHandlerRegistrations(), 1);
}

TEST_F(Meter, AMultipliedRewardPastTheLimitHoldsAtItWithOneWarning) {
    const int64_t max = std::numeric_limits<int64_t>::max();
    // Half the largest int64 times 3 goes past the limit, and a plain multiplication would
    // overflow, so the reward has to stop at the limit.
    meter->Setup(max / 2);
    RunInto(1);
    meter->OnBtnClickRewardClaim();
    EXPECT_EQ(claimed, (std::vector<int64_t>{max}));
    EXPECT_EQ(bonus->text(), "+" + std::to_string(max));
    int warnings = 0;
    // Each comparison adds 0 or 1. The label and the claim both show the capped amount, but the
    // log may mention it just once.
    for (const auto& e : errors) warnings += e.find("held at the limit") != std::string::npos;
    EXPECT_EQ(warnings, 1) << ::testing::PrintToString(errors);
}

TEST_F(UiTest, ThePopupShowsThisStepAndTheNextClampedToTheIcons) {
    auto* screen = MakeScreen<Vantorix::UI::CompletedScreen>("Completed");
    auto text = [](const char* n) { return GameObject::Create(n)->AddComponent<eng::Text>(); };
    screen->m_FireRateText = text("FireRate");
    screen->m_RangeText = text("Range");
    // Entry n is the bonus at step n, and a popup shows an entry and the one after it, so three
    // steps need four entries.
    screen->m_FireRate = {0, 0.1f, 0.2f, 0.3f};
    screen->m_Range = {0, 0.5f, 1, 1.25f};
    // Only the number of icons matters here: three slots allow steps 0 to 2.
    screen->m_GloveSpriteList.resize(3);
    screen->m_PopupTitleText = text("Title");
    // The argument counts from one: 1 is step 0, shown as entry 0 => entry 1 and titled 1/3. With
    // three icons, 10 is held at step 2, and -4 at step 0.
    screen->SetPopupScreen(1);
    EXPECT_EQ(screen->m_PopupTitleText.get()->text(), "WEAPON UPGRADE 1/3");
    EXPECT_EQ(screen->m_FireRateText.get()->text(), "Fire Rate: +0 => +0.1");
    EXPECT_EQ(screen->m_RangeText.get()->text(), "Range: +0 => +0.5");
    screen->SetPopupScreen(10);
    EXPECT_EQ(screen->m_FireRateText.get()->text(), "Fire Rate: +0.2 => +0.3") << "step 2 with three icons";
    EXPECT_EQ(screen->m_RangeText.get()->text(), "Range: +1 => +1.25");
    EXPECT_EQ(screen->m_PopupTitleText.get()->text(), "WEAPON UPGRADE 3/3") << "the title follows the step";
    screen->SetPopupScreen(-4);
    EXPECT_EQ(screen->m_RangeText.get()->text(), "Range: +0 => +0.5");
}

namespace {
// Builds a bar with its text and feedback while inactive, because on being switched on it takes
// its type and first amount from these fields.
CurrencyBar* Bar(Vantorix::Data::Local::PlayerDataType type, float speed, bool autoUpdate) {
    GameObject* go = GameObject::Create("Bar");
    go->SetActive(false);
    auto* bar = go->AddComponent<CurrencyBar>();
    bar->m_CurrencyText = GameObject::Create("Text", go->transform())->AddComponent<eng::Text>();
    bar->m_ShowFeedback = UiTest::Player(go, "Show");
    bar->m_DataType = type;
    bar->m_IncreaseSpeed = speed;
    bar->m_AutoUpdate = autoUpdate;
    go->SetActive(true);
    return bar;
}
} // namespace

TEST_F(UiTest, AFollowingBarClosesHalfTheGapAFrameAndSettlesOnTheTarget) {
    using Vantorix::Data::Local::PlayerDataType;
    Data().m_Currencies.m_Coin.m_Value = 90;
    CurrencyBar* bar = Bar(PlayerDataType::PersistentData, 0.5f, false); // starts on 90
    EXPECT_EQ(bar->m_CurrencyText.get()->text(), "90");
    // Following is turned on only after the first text was checked, so the steps below start from
    // a known 90.
    bar->m_AutoUpdate = true;
    Data().m_Currencies.m_Coin.m_Value = 100;
    std::vector<std::string> shown;
    // Each frame adds half the gap, rounded with halves away from zero: 90 + 5 = 95, then 2.5
    // becomes 3 for 98, then 1 for 99, and at a gap of one 0.5 becomes 1 for 100. After that it
    // stays.
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        shown.push_back(bar->m_CurrencyText.get()->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"95", "98", "99", "100", "100"}));
    Data().m_Currencies.m_Coin.m_Value = 80;
    shown.clear();
    // The same rule downwards from 100 to 80: steps of 10, 5, 3 (from 2.5), 1, and 1 (from 0.5).
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        shown.push_back(bar->m_CurrencyText.get()->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"90", "85", "82", "81", "80"}));

    // At the shipped quarter speed a small gap still closes: the step never rounds to nothing.
    bar->m_IncreaseSpeed = 0.25f;
    // At a gap of one, a quarter step is 0.25 and would round to zero, leaving the bar one short
    // for good; the least step of one prevents that.
    Data().m_Currencies.m_Coin.m_Value = 83;
    Frames(10);
    EXPECT_EQ(bar->m_CurrencyText.get()->text(), "83");
    // The least step has to keep its sign, so the gap is closed from above as well.
    Data().m_Currencies.m_Coin.m_Value = 81;
    Frames(10);
    EXPECT_EQ(bar->m_CurrencyText.get()->text(), "81");
}

TEST_F(UiTest, ADrivenBarCountsUpOverItsTimeAndEndsOnTheExactTarget) {
    using Vantorix::Data::Local::PlayerDataType;
    CurrencyBar* bar = Bar(PlayerDataType::Specific, 2.0f, true);
    // Here the speed is the inverse of the duration: at 2 the count takes 1 / 2 = 0.5 s.
    bar->UpdateCurrency(1000, 1450);
    Frames(1);
    EXPECT_EQ(bar->m_CurrencyText.get()->text(), "1000");
    Seconds(0.25f);
    const int64_t mid = std::stoll(bar->m_CurrencyText.get()->text());
    // About halfway through, an even count would stand near 1225; the wide bounds allow for frame
    // timing.
    EXPECT_GT(mid, 1150);
    EXPECT_LT(mid, 1300);
    // Carries the count just past its half second, so the text must be the exact end and not a
    // rounded step before it.
    Seconds(0.27f);
    EXPECT_EQ(bar->m_CurrencyText.get()->text(), "1450");
    Data().m_Currencies.m_Coin.m_Value = 5;
    Frames(10);
    EXPECT_EQ(bar->m_CurrencyText.get()->text(), "1450") << "display only: a driven bar does not follow the wallet";
    // An amount beyond the 32-bit range must come through whole, and ungrouped, as the short form
    // is off.
    bar->SetCurrencyText(3000000000);
    EXPECT_EQ(bar->m_CurrencyText.get()->text(), "3000000000");
    // At zero speed the count would have no finite duration, so the end value is shown directly.
    bar->m_IncreaseSpeed = 0;
    bar->UpdateCurrency(1, 7);
    Frames(1);
    EXPECT_EQ(bar->m_CurrencyText.get()->text(), "7") << "a speed that never arrives shows the end at once";
}

namespace {
struct Reward : UiTest {
    Vantorix::Plugins::RewardAnimator::RewardAnimator* anim = nullptr;
    Vantorix::Plugins::Pool::ObjectPooler* pool = nullptr;
    eng::FeedbackPlayer *spawned = nullptr, *reached = nullptr;

    // Assembles a complete reward effect with the given number of coins. May be called again in a
    // test: the members then point to the newest effect, and the older one stays alive until it is
    // switched off or destroyed.
    void Make(int coins) {
        GameObject* coin = GameObject::Create("Coin");
        // The template stays inactive, so that the coin itself is not seen as a coin in flight.
        coin->SetActive(false);
        GameObject* go = GameObject::Create("Reward");
        go->SetActive(false);
        pool = GameObject::Create("CoinPool", go->transform())->AddComponent<Vantorix::Plugins::Pool::ObjectPooler>();
        pool->ObjectToPool = coin;
        pool->PoolSize = coins;
        anim = go->AddComponent<Vantorix::Plugins::RewardAnimator::RewardAnimator>();
        anim->m_Pool = pool;
        anim->m_SpawnPoint = GameObject::Create("Spawn", go->transform());
        GameObject* target = GameObject::Create("Target", go->transform());
        target->transform()->position({0, 800, 0});
        anim->m_TargetPoint = target;
        anim->m_CurrencyAmountText = GameObject::Create("Amount", go->transform())->AddComponent<eng::Text>();
        spawned = Player(go, "Spawned");
        reached = Player(go, "Reached");
        anim->m_SpawnFeedbacks = spawned;
        anim->m_ReachTargetFeedback = reached;
        // With these values the first coin appears after 0.5 s and each next one 0.02 s later.
        // Scatter and flight run at speed 5, so 0.2 s each. The amount label waits 1 s and then
        // counts for 1 / 2 = 0.5 s.
        anim->m_BeforeSpawnDelay = 0.5f;
        anim->m_PerCurrencyDelay = 0.02f;
        anim->m_MoveRadiusSpeed = 5;
        anim->m_MoveTargetSpeed = 5;
        anim->m_CurrencyUpdateSpeed = 2;
        anim->m_CurrencyUpdateDelay = 1;
        anim->m_PrettyValue = false;
        // The curve is 1 at both ends with flat tangents, which keeps the coins at a constant
        // scale.
        anim->m_ScaleCurve.m_Keys = {{0, 1, 0, 0}, {1, 1, 0, 0}};
        go->SetActive(true);
    }
};
} // namespace

TEST_F(Reward, CoinsComeOutStaggeredAndTheEndComesOnceAfterTheLastArrives) {
    Make(10);
    // A negative time stands for a callback that has not come yet.
    double started = -1, completed = -1;
    int completions = 0;
    const double t0 = eng::Time::time();
    anim->StartAnim([&] { started = eng::Time::time() - t0; },
                    [&] {
                        completed = eng::Time::time() - t0;
                        ++completions;
                    });
    Seconds(0.45f);
    EXPECT_LT(started, 0);
    EXPECT_EQ(spawned->playCount(), 0);
    Seconds(0.1f);
    EXPECT_NEAR(started, 0.5, 0.02);
    // Now 0.75 s after the start; the tenth coin was due at 0.5 + 9 x 0.02 = 0.68 s.
    Seconds(0.2f);
    EXPECT_EQ(spawned->playCount(), 10) << "the last coin scatters 0.68 s after the start";
    Seconds(1.0f);
    EXPECT_EQ(completions, 1);
    // The last coin needs 0.2 s to scatter and 0.2 s to fly, so the end cannot come before about
    // 1.08 s; 0.05 s is allowed for frame steps.
    EXPECT_GT(completed, 0.68 + 0.4 - 0.05) << "after the last coin's scatter and flight";
    EXPECT_EQ(reached->playCount(), 10) << "every coin arrives once";
    for (auto& c : pool->pooledObjects()) EXPECT_FALSE(c->activeSelf()) << "back in the pool";
    // The pool still holds exactly its ten coins, so a coin is reused and never added while the
    // effect runs.
    EXPECT_EQ(pool->pooledObjects().size(), 10u) << "no coin made during the effect";
}

TEST_F(Reward, ASingleCoinPoolStillStartsAndEnds) {
    Make(1);
    int starts = 0, ends = 0;
    // The only coin is both the first and the last, so it has to bring about the start and the end
    // callback, once each.
    anim->StartAnim([&] { ++starts; }, [&] { ++ends; });
    Seconds(1.5f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(spawned->playCount(), 1);
    EXPECT_EQ(reached->playCount(), 1);
}

// Only one number counts at a time: a reward started while the label counts (or waits to)
// puts the label at its end at once, and it stays there while the coins fly.
TEST_F(Reward, AStartedRewardPutsTheAmountLabelAtItsEnd) {
    // The label waits until 1 s and counts until 1.5 s, so 0.3 falls in the wait and 1.2 in the
    // count.
    for (const float startAt : {0.3f, 1.2f}) { // during the label's wait, during its count
        SCOPED_TRACE(startAt);
        Data().m_InGameCurrencies.m_Coin.m_Value = 80;
        // The effect from the first pass is switched off before a new one is made, since both
        // would work on the same level coin count.
        if (anim) anim->gameObject()->SetActive(false);
        Make(3);
        Seconds(startAt);
        // Both callbacks may be left out.
        anim->StartAnim(nullptr, nullptr);
        Frames(2);
        EXPECT_EQ(anim->m_CurrencyAmountText.get()->text(), "$80");
        // The text is looked at after every frame. Leaving the loop at the first change keeps the
        // wrong text in place for the check that follows.
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            if (anim->m_CurrencyAmountText.get()->text() != "$80") break;
        }
        EXPECT_EQ(anim->m_CurrencyAmountText.get()->text(), "$80") << "the label does not count again";
        EXPECT_EQ(Data().m_InGameCurrencies.m_Coin.m_Value, 0) << "the count is emptied as after a full count";
    }
}

TEST_F(Reward, TheAmountLabelCountsTheLevelCoinsThenEmptiesTheCount) {
    Data().m_InGameCurrencies.m_Coin.m_Value = 0;
    Make(1);
    // At 1.2 s the label is in its count, and zero is written as a bare "$" and not as "$0".
    Seconds(1.2f);
    EXPECT_EQ(anim->m_CurrencyAmountText.get()->text(), "$") << "zero coins give no digits";
    Seconds(0.5f);
    EXPECT_EQ(Data().m_InGameCurrencies.m_Coin.m_Value, 0);

    Data().m_InGameCurrencies.m_Coin.m_Value = 80;
    // Remembered so that the end of the test can show that emptying the level count does not move
    // it into the wallet.
    const int64_t wallet = Data().m_Currencies.m_Coin.m_Value;
    // The label's wait and count begin on enable, so switching the effect off and on starts them
    // afresh with the 80 coins.
    anim->gameObject()->SetActive(false);
    anim->gameObject()->SetActive(true);
    // 1.6 s is just past the end of the count at 1.5 s, so the full amount must be showing; the
    // level count is checked a little later, when it must be empty.
    Seconds(1.6f);
    EXPECT_EQ(anim->m_CurrencyAmountText.get()->text(), "$80");
    Seconds(0.2f);
    EXPECT_EQ(Data().m_InGameCurrencies.m_Coin.m_Value, 0);
    EXPECT_EQ(Data().m_Currencies.m_Coin.m_Value, wallet) << "the label pays nothing";
}
