#include <string>
#include <vector>

#include "UiTestFixture.h"
#include <fstream>

#include "data/ShopData.h"
#include "data/ShopPurchases.h"
#include "flow/GameManager.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/Selectable.h"
#include "ui/ShopCategoryList.h"
#include "ui/ShopItemView.h"

using namespace Vantorix::UI;
using Vantorix::Data::ShopData;
using Vantorix::Data::ShopItem;

namespace {

struct ShopCatalogue : UiTest {
    // A row template as a page's author makes it: the view with its texts and buy button.
    eng::GameObject* RowTemplate() {
        auto* row = eng::GameObject::Create("Row");
        row->SetActive(false);
        auto* view = row->AddComponent<ShopItemView>();
        view->m_NameText = eng::GameObject::Create("Name", row->transform())->AddComponent<eng::Text>();
        view->m_PriceText = eng::GameObject::Create("Price", row->transform())->AddComponent<eng::Text>();
        view->m_BuyButton = eng::GameObject::Create("Buy", row->transform())->AddComponent<eng::Button>();
        return row;
    }
    // A page of one category, switched on once laid out so that it fills itself.
    ShopCategoryList* Page(const std::string& category) {
        auto* page = eng::GameObject::Create(category + " page");
        page->SetActive(false);
        auto* list = page->AddComponent<ShopCategoryList>();
        list->m_Category = category;
        list->m_RowTemplate = RowTemplate();
        page->SetActive(true);
        return list;
    }
    static ShopItem* Item(const std::string& id) {
        for (ShopItem* item : ShopData::Instance()->m_Items)
            if (item->m_StaticData.m_Id == id) return item;
        return nullptr;
    }
    static ShopItemView* ViewOf(ShopCategoryList* list, const std::string& id) {
        for (ShopItemView* v : list->gameObject()->GetComponentsInChildren<ShopItemView>())
            if (v->m_Item->m_StaticData.m_Id == id) return v;
        return nullptr;
    }
};

} // namespace

TEST_F(ShopCatalogue, APageListsItsCategoryAndBuyingPaysTheRestOfThePriceOnce) {
    ASSERT_NE(ShopData::Instance(), nullptr);
    Data().m_Currencies.m_Coin.m_Value = 600;
    Vantorix::Managers::GameManager::m_CurrentLevelIndex(1);  // level 2: the red skin (level 2) is on sale

    ShopCategoryList* list = Page("Skins");
    eng::GameObject* page = list->gameObject();
    EXPECT_EQ(list->rowCount(), 3) << "the three skins, not the trail";

    ShopItemView* red = ViewOf(list, "Skin_Red");
    ShopItemView* gold = ViewOf(list, "Skin_Gold");
    ASSERT_TRUE(red && gold);
    EXPECT_EQ(red->m_PriceText->text(), "500");
    EXPECT_TRUE(red->m_BuyButton->interactable());
    EXPECT_EQ(gold->m_PriceText->text(), "LEVEL 4");
    EXPECT_FALSE(gold->m_BuyButton->interactable()) << "not on sale before its level";
    EXPECT_FALSE(gold->Buy());

    // Paid in part before: only the rest is taken.
    Item("Skin_Red")->m_DynamicData.m_PaidAmount = 100;
    red->Refresh();
    EXPECT_EQ(red->m_PriceText->text(), "400");
    EXPECT_TRUE(red->Buy());
    EXPECT_EQ(Data().m_Currencies.m_Coin.m_Value, 200);
    EXPECT_EQ(Item("Skin_Red")->m_DynamicData.m_State, ShopItem::State::Purchased);
    EXPECT_EQ(red->m_PriceText->text(), "OWNED");
    EXPECT_FALSE(red->Buy()) << "owned: a second press takes nothing";
    EXPECT_EQ(Data().m_Currencies.m_Coin.m_Value, 200);

    // Reopening refreshes the rows instead of adding more.
    page->SetActive(false);
    page->SetActive(true);
    EXPECT_EQ(list->rowCount(), 3);
    EXPECT_EQ(page->GetComponentsInChildren<ShopItemView>().size(), 3u);
}

TEST_F(ShopCatalogue, ExactlyThePriceBuysAndOneCoinShortDoesNot) {
    Vantorix::Managers::GameManager::m_CurrentLevelIndex(2);  // level 3: the trail is on sale
    auto* page = eng::GameObject::Create("Trails page");
    page->SetActive(false);
    auto* list = page->AddComponent<ShopCategoryList>();
    list->m_Category = "Trails";
    list->m_RowTemplate = RowTemplate();
    Data().m_Currencies.m_Coin.m_Value = 799;
    page->SetActive(true);
    ShopItemView* trail = ViewOf(list, "Trail_Spark");
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->m_BuyButton->interactable());
    EXPECT_FALSE(trail->Buy());
    EXPECT_EQ(Data().m_Currencies.m_Coin.m_Value, 799);
    Data().m_Currencies.m_Coin.m_Value = 800;
    trail->Refresh();
    EXPECT_TRUE(trail->Buy());
    EXPECT_EQ(Data().m_Currencies.m_Coin.m_Value, 0);
}

TEST_F(ShopCatalogue, APageWithoutARowTemplateIsToldOnce) {
    auto* page = eng::GameObject::Create("Broken page");
    page->SetActive(false);
    page->AddComponent<ShopCategoryList>()->m_Category = "Skins";
    page->SetActive(true);
    page->SetActive(false);
    page->SetActive(true);
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.find("the shop page Broken page needs") != std::string::npos; }),
              1);
}

TEST_F(ShopCatalogue, WhatWasBoughtIsInTheSaveWithItsCoinsAndComesBackAfterARestart) {
    Vantorix::Managers::GameManager::m_CurrentLevelIndex(1);
    Data().m_Currencies.m_Coin.m_Value = 600;
    ShopCategoryList* list = Page("Skins");
    ASSERT_TRUE(ViewOf(list, "Skin_Red")->Buy());
    Item("Skin_Gold")->m_DynamicData.m_PaidAmount = 300;  // a part payment, as a payout would leave it
    ASSERT_TRUE(Vantorix::Data::ShopPurchases::Save());

    // The next start: the save is read, the catalogue comes back as authored, then the saved
    // payments go on it.
    const auto authored = [] {
        for (const char* id : {"Skin_Red", "Skin_Gold"}) {
            Item(id)->m_DynamicData.m_State = ShopItem::State::Locked;
            Item(id)->m_DynamicData.m_PaidAmount = 0;
        }
    };
    Vantorix::Data::Local::PlayerData::LoadData();
    EXPECT_EQ(Data().m_Currencies.m_Coin.m_Value, 100) << "the coins went in the same write as the item";
    authored();
    Vantorix::Data::ShopPurchases::Apply();
    EXPECT_EQ(Item("Skin_Red")->m_DynamicData.m_State, ShopItem::State::Purchased);
    EXPECT_EQ(Item("Skin_Red")->m_DynamicData.m_PaidAmount, 500);
    EXPECT_EQ(Item("Skin_Gold")->m_DynamicData.m_State, ShopItem::State::Locked);
    EXPECT_EQ(Item("Skin_Gold")->m_DynamicData.m_PaidAmount, 300);
    EXPECT_FALSE(std::filesystem::exists(Vantorix::Data::ShopPurchases::Path())) << "shop.json is no longer written";
}

TEST_F(ShopCatalogue, AnEarlierVersionsShopFileIsReadEntryByEntryAndLeftAsItWas) {
    struct Case {
        const char* text;
        bool redBought;
        int goldPaid;
    };
    for (const Case& c : {Case{R"({"paid": {"Skin_Red": 500, "Skin_Gold": "100"}})", true, 0},
                          Case{R"({"paid": {"Skin_Red": -5, "Skin_Gold": 300}})", false, 300},
                          Case{"not json", false, 0}, Case{R"({"paid": []})", false, 0}}) {
        SCOPED_TRACE(c.text);
        std::filesystem::remove(Vantorix::Data::Local::PlayerData::DataPath());
        std::ofstream(Vantorix::Data::ShopPurchases::Path()) << c.text;
        for (const char* id : {"Skin_Red", "Skin_Gold"}) {
            Item(id)->m_DynamicData.m_State = ShopItem::State::Unlocked;
            Item(id)->m_DynamicData.m_PaidAmount = 0;
        }
        errors.clear();
        Vantorix::Data::Local::PlayerData::LoadData();
        Vantorix::Data::ShopPurchases::Apply();
        EXPECT_EQ(Item("Skin_Red")->m_DynamicData.m_State == ShopItem::State::Purchased, c.redBought);
        EXPECT_EQ(Item("Skin_Gold")->m_DynamicData.m_PaidAmount, c.goldPaid);
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(), [](const std::string& e) { return e.find("shop.json") != std::string::npos; }), 1)
            << "the bad part is told once";
        std::ifstream in(Vantorix::Data::ShopPurchases::Path());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text) << "kept as it was";
        // A purchase now goes into data.json with the coins; the file's good entries stay paid.
        Data().m_Currencies.m_Coin.m_Value = 1000;
        Vantorix::Data::ShopPurchases::Save();
        Vantorix::Data::Local::PlayerData::LoadData();
        for (const char* id : {"Skin_Red", "Skin_Gold"}) Item(id)->m_DynamicData.m_PaidAmount = 0;
        Vantorix::Data::ShopPurchases::Apply();
        EXPECT_EQ(Item("Skin_Gold")->m_DynamicData.m_PaidAmount, c.goldPaid);
    }
}
