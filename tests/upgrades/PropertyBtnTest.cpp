/*
 * Checks that the upgrade button shows the right look, texts and pressability for the current
 * balance and level, and that a press buys only when it should. The fixture wires a real button to
 * a real upgrade manager with its own price table. Tests change the balance directly and then call
 * UpdateState, because the button has to be told to look again; after OnClick they read the new
 * look without that call.
 */
#include <gtest/gtest.h>

#include <limits>

#include "data/DataFixture.h"
#include "data/PlayerData.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/PropertyBtn.h"
#include "upgrades/IncrementalManager.h"

using namespace Vantorix::IncrementalIdle;
using eng::GameObject;
using Vantorix::Data::Local::PlayerData;
using Vantorix::UI::PropertyBtn;

namespace {
// A fire-rate table of three levels (the next costs 1500, then 60) and a button with its four looks.
struct Button : DataFixture {
    IncrementalManager* im = nullptr;
    PropertyBtn* btn = nullptr;
    eng::Text *cost = nullptr, *value = nullptr, *level = nullptr;

    void SetUp() override {
        DataFixture::SetUp();
        t.Write("Resources/Programming/Assets/RemoteVariables.asset.json", R"({"type": "RemoteVariables", "fields": {
            "m_IncrementalData": {"m_List": [{"m_Id": "FireRate",
               "m_Values": [{"m_Cost": 0, "m_Value": 0}, {"m_Cost": 1500, "m_Value": 0.5}, {"m_Cost": 60, "m_Value": 1.25}]}]}}})");
        im = GameObject::Create("Upgrades")->AddComponent<IncrementalManager>();
        im->Init();
        GameObject* go = GameObject::Create("Button");
        // Kept inactive until the looks, texts and property id are assigned, so the button does
        // not wake half wired.
        go->SetActive(false);
        btn = go->AddComponent<PropertyBtn>();
        btn->m_Btn = go->AddComponent<Vantorix::Core::UI::CoreButton>();
        for (auto* s : {&btn->m_ValidState, &btn->m_InValidState, &btn->m_FreeState, &btn->m_MaxState})
            *s = GameObject::Create("State", go->transform());
        auto text = [&] { return GameObject::Create("Text", go->transform())->AddComponent<eng::Text>(); };
        cost = text();
        value = text();
        level = text();
        btn->m_CostTexts = {cost};
        btn->m_ValueTexts = {value};
        btn->m_LevelTexts = {level};
        btn->m_PropertyId = "FireRate";
        go->SetActive(true);
    }
    static int64_t& Coins() { return PlayerData::Instance()->m_Data->m_Currencies.m_Coin.m_Value; }
    // Compares object identity, so exactly the expected look has to be the one shown.
    bool Shows(const eng::Ref<GameObject>& state) const { return btn->shownState() == state.get(); }
};
} // namespace

TEST_F(Button, EachLookFollowsTheBalanceAndTheTable) {
    // One coin below the price of 1500. The texts describe the level on offer, +0.5, while the
    // level number is the current index plus one.
    Coins() = 1499;
    btn->UpdateState();
    EXPECT_TRUE(Shows(btn->m_InValidState));
    EXPECT_FALSE(btn->m_Btn.get()->interactable());
    EXPECT_EQ(cost->text(), "1500");
    EXPECT_EQ(value->text(), "+0.5");
    EXPECT_EQ(level->text(), "Level 1");
    btn->m_PrettyValue = true;
    Coins() = 1500;
    btn->UpdateState();
    EXPECT_TRUE(Shows(btn->m_ValidState)) << "a balance equal to the price is enough";
    EXPECT_TRUE(btn->m_Btn.get()->interactable());
    EXPECT_EQ(cost->text(), "1.5K");

    // Free look: presses are ignored while another component shows it.
    btn->m_FreeState.get()->SetActive(true);
    btn->OnClick();
    EXPECT_EQ(Coins(), 1500);
    EXPECT_EQ(im->GetProperty("FireRate")->m_CurrentValueIndex, 0);
    btn->m_FreeState.get()->SetActive(false);

    btn->OnClick();
    EXPECT_EQ(Coins(), 0) << "bought with exactly the price";
    EXPECT_EQ(im->GetProperty("FireRate")->m_CurrentValueIndex, 1);
    EXPECT_EQ(level->text(), "Level 2");
    EXPECT_EQ(value->text(), "+1.25");
    EXPECT_TRUE(Shows(btn->m_InValidState));

    // Exactly the last price. With no further level to describe, the texts keep what they showed
    // before the purchase.
    Coins() = 60;
    btn->OnClick();
    EXPECT_TRUE(Shows(btn->m_MaxState));
    EXPECT_FALSE(btn->m_Btn.get()->interactable());
    EXPECT_EQ(level->text(), "Level 2") << "the last texts stay at the top level";
    EXPECT_EQ(cost->text(), "60");
    btn->OnClick();
    EXPECT_EQ(Coins(), 0);
}

// A price that rounds to a thousand of one unit reads as one of the next, as the wallet does;
// the largest price still shows.
TEST_F(Button, ShortPriceRollsOverAndNeverFails) {
    btn->m_PrettyValue = true;
    auto& next = im->GetProperty("FireRate")->m_Values[1];
    // 999950 is 999.95 thousand, which rounds to 1000.0 at one decimal and so has to move up to
    // 1M.
    next.m_Cost = 999950;
    btn->UpdateState();
    EXPECT_EQ(cost->text(), "1M");
    // The largest value is about 9223.37 times 10^15. The wallet is empty, so the button must show
    // the look for too few coins.
    next.m_Cost = std::numeric_limits<int64_t>::max();
    EXPECT_NO_THROW(btn->UpdateState());
    EXPECT_EQ(cost->text(), "9223.4Q");
    EXPECT_TRUE(Shows(btn->m_InValidState));
}
