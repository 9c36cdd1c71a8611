/*
 * Runs the shop from page to save file: a page fills itself with a row for each item of its
 * category, a row buys or equips its item, and the result is written, read back and applied again.
 * The rows work on the shared catalogue items and the player's coins, so a test changes those
 * directly and calls Refresh where a row has to notice. A restart is imitated by resetting the
 * items, loading the player data and then applying the saved payments, in an order that matters
 * because ownership exists only after the last step. Bad or outdated save content must be reported
 * without stopping the rest from loading.
 */
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include <fstream>

#include "data/ShopData.h"
#include "data/ShopEquipment.h"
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
    // A row template as a page's author makes it: the view with its texts, icon, worn mark and
    // its one button.
    eng::GameObject* RowTemplate() {
        // The row is a root object, not a child of the page, so counts and lookups over the page's
        // children do not include the template itself.
        auto* row = eng::GameObject::Create("Row");
        // Switched off before the view is added, so that nothing in the view that runs on
        // activation meets fields not yet assigned.
        row->SetActive(false);
        auto* view = row->AddComponent<ShopItemView>();
        view->m_NameText = eng::GameObject::Create("Name", row->transform())->AddComponent<eng::Text>();
        view->m_PriceText = eng::GameObject::Create("Price", row->transform())->AddComponent<eng::Text>();
        eng::GameObject* button = eng::GameObject::Create("Buy", row->transform());
        button->AddComponent<eng::Image>();
        view->m_BuyButton = button->AddComponent<eng::Button>();
        view->m_ButtonText = eng::GameObject::Create("Caption", button->transform())->AddComponent<eng::Text>();
        view->m_Preview = eng::GameObject::Create("Preview", row->transform())->AddComponent<eng::Image>();
        view->m_WornMark = eng::GameObject::Create("Worn", row->transform());
        // Two clearly different colours, so that a later check of the button image tells whether
        // the row is offering to buy or to equip.
        view->m_BuyColor = eng::Color(0, 1, 0);
        view->m_EquipColor = eng::Color(0, 0, 1);
        return row;
    }
    // A page of one category, switched on once laid out so that it fills itself.
    ShopCategoryList* Page(const std::string& category) {
        auto* page = eng::GameObject::Create(category + " page");
        // The page fills itself when it is activated, so category and template have to be assigned
        // while it is off. Activating it first would have it look for rows with neither.
        page->SetActive(false);
        auto* list = page->AddComponent<ShopCategoryList>();
        list->m_Category = category;
        list->m_RowTemplate = RowTemplate();
        page->SetActive(true);
        return list;
    }
    // Returns the shared catalogue item, not a copy, so writing through the pointer changes what
    // the rows and the save code see. An unknown id gives null.
    static ShopItem* Item(const std::string& id) {
        for (ShopItem* item : ShopData::Instance()->m_Items)
            if (item->m_StaticData.m_Id == id) return item;
        return nullptr;
    }
    // Finds a row by the id of the item it shows, not by its position or object name. It is for
    // use once the page has been activated, since before that there are no rows, and it gives null
    // when the category has no such item.
    static ShopItemView* ViewOf(ShopCategoryList* list, const std::string& id) {
        for (ShopItemView* v : list->gameObject()->GetComponentsInChildren<ShopItemView>())
            if (v->m_Item->m_StaticData.m_Id == id) return v;
        return nullptr;
    }
};

} // namespace

// Follows the red skin through a part payment and a purchase. With 100 of its 500 already paid,
// 400 is due, and 600 coins drop to 200. The gold skin stays refused throughout because its level
// has not been reached, whatever the balance.
TEST_F(ShopCatalogue, APageListsItsCategoryAndBuyingPaysTheRestOfThePriceOnce) {
    ASSERT_NE(ShopData::Instance(), nullptr);
    Data().m_Currencies.m_Coin.m_Value = 600;
    Vantorix::Managers::GameManager::m_CurrentLevelIndex(1); // level 2: the red skin (level 2) is on sale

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
    // The amount was changed behind the row's back, so the row has to be told. After Buy no such
    // call is needed: the row updates its own text to OWNED.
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
    // Counts the real child views as well as the list's own number, since rows added twice could
    // otherwise hide behind a rowCount that still says 3.
    EXPECT_EQ(page->GetComponentsInChildren<ShopItemView>().size(), 3u);
}

TEST_F(ShopCatalogue, ExactlyThePriceBuysAndOneCoinShortDoesNot) {
    Vantorix::Managers::GameManager::m_CurrentLevelIndex(2); // level 3: the trail is on sale
    auto* page = eng::GameObject::Create("Trails page");
    page->SetActive(false);
    auto* list = page->AddComponent<ShopCategoryList>();
    list->m_Category = "Trails";
    list->m_RowTemplate = RowTemplate();
    // Set before the page is activated, so the row is built against 799 coins, one short of the
    // trail's price of 800. The button must be off, and Buy must refuse on its own account and
    // take nothing.
    Data().m_Currencies.m_Coin.m_Value = 799;
    page->SetActive(true);
    ShopItemView* trail = ViewOf(list, "Trail_Spark");
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->m_BuyButton->interactable());
    EXPECT_FALSE(trail->Buy());
    EXPECT_EQ(Data().m_Currencies.m_Coin.m_Value, 799);
    // Exactly the price is enough: 800 coins less 800 leaves 0, which fixes the comparison as
    // inclusive.
    Data().m_Currencies.m_Coin.m_Value = 800;
    trail->Refresh();
    EXPECT_TRUE(trail->Buy());
    EXPECT_EQ(Data().m_Currencies.m_Coin.m_Value, 0);
}

// The page is activated twice, and each time it has no template to make rows from. The matching
// errors are counted, not just looked for, because the second activation must not repeat the
// message.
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
    // Written straight onto the item, so it takes the Save below to bring this amount into the
    // file.
    Item("Skin_Gold")->m_DynamicData.m_PaidAmount = 300; // a part payment, as a payout would leave it
    ASSERT_TRUE(Vantorix::Data::ShopPurchases::Save());

    // The next start: the save is read, the catalogue comes back as authored, then the saved
    // payments go on it.
    const auto authored = [] {
        // The catalogue items stay in memory across LoadData, so without this reset the checks
        // would see the purchase made above and prove nothing about the file.
        for (const char* id : {"Skin_Red", "Skin_Gold"}) {
            Item(id)->m_DynamicData.m_State = ShopItem::State::Locked;
            Item(id)->m_DynamicData.m_PaidAmount = 0;
        }
    };
    Vantorix::Data::Local::PlayerData::LoadData();
    // 600 coins less the 500 for the red skin. LoadData brings back the coins; the shop items get
    // their payments only from Apply.
    EXPECT_EQ(Data().m_Currencies.m_Coin.m_Value, 100) << "the coins went in the same write as the item";
    authored();
    Vantorix::Data::ShopPurchases::Apply();
    // Apply works out the state from the amount: the red skin's 500 covers its price and makes it
    // Purchased, while the gold skin's 300 is kept as a part payment and leaves it Locked.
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
    // Each text has exactly one thing wrong with it: an amount given as a string, a negative
    // amount, text that is not JSON, and a list where an object belongs. In the first two the
    // sound entry beside the bad one must still count, so red is bought in the first case and gold
    // has 300 paid in the second.
    for (const Case& c : {Case{R"({"paid": {"Skin_Red": 500, "Skin_Gold": "100"}})", true, 0},
                          Case{R"({"paid": {"Skin_Red": -5, "Skin_Gold": 300}})", false, 300}, Case{"not json", false, 0},
                          Case{R"({"paid": []})", false, 0}}) {
        SCOPED_TRACE(c.text);
        // Without the current save, the older file is the only place a payment can come from. Left
        // in place, the save written at the end of one case would supply payments to the next.
        std::filesystem::remove(Vantorix::Data::Local::PlayerData::DataPath());
        std::ofstream(Vantorix::Data::ShopPurchases::Path()) << c.text;
        // The items are shared between the cases, so state and amount are put back each time;
        // otherwise the red skin bought in the first case would still be owned in the second.
        for (const char* id : {"Skin_Red", "Skin_Gold"}) {
            Item(id)->m_DynamicData.m_State = ShopItem::State::Unlocked;
            Item(id)->m_DynamicData.m_PaidAmount = 0;
        }
        errors.clear();
        Vantorix::Data::Local::PlayerData::LoadData();
        Vantorix::Data::ShopPurchases::Apply();
        EXPECT_EQ(Item("Skin_Red")->m_DynamicData.m_State == ShopItem::State::Purchased, c.redBought);
        EXPECT_EQ(Item("Skin_Gold")->m_DynamicData.m_PaidAmount, c.goldPaid);
        // Only errors naming shop.json are counted, so a message about anything else does not
        // disturb the count.
        EXPECT_EQ(
            std::count_if(errors.begin(), errors.end(), [](const std::string& e) { return e.find("shop.json") != std::string::npos; }), 1)
            << "the bad part is told once";
        std::ifstream in(Vantorix::Data::ShopPurchases::Path());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text) << "kept as it was";
        // A purchase now goes into data.json with the coins; the file's good entries stay paid.
        Data().m_Currencies.m_Coin.m_Value = 1000;
        Vantorix::Data::ShopPurchases::Save();
        Vantorix::Data::Local::PlayerData::LoadData();
        // Clears the amounts in memory, so that what is compared afterwards can only have come
        // from the files through Apply.
        for (const char* id : {"Skin_Red", "Skin_Gold"}) Item(id)->m_DynamicData.m_PaidAmount = 0;
        Vantorix::Data::ShopPurchases::Apply();
        EXPECT_EQ(Item("Skin_Gold")->m_DynamicData.m_PaidAmount, c.goldPaid);
    }
}

// What a row shows and offers as its item goes from locked to on sale, owned and worn.
TEST_F(ShopCatalogue, ARowOffersWhatCanBeDoneAndTheWornItemIsMarkedAndSaved) {
    Vantorix::Managers::GameManager::m_CurrentLevelIndex(1);
    Data().m_Currencies.m_Coin.m_Value = 600;
    ShopCategoryList* list = Page("Skins");
    // What a player would see of a row, taken as one snapshot. The button field says whether the
    // button is there at all, which is not the same as whether it can be pressed.
    struct Shown {
        std::string price;
        bool button;
        std::string caption;
        bool worn;
    };
    auto shown = [&](const char* id) {
        ShopItemView* v = ViewOf(list, id);
        return Shown{v->m_PriceText->text(), v->m_BuyButton->gameObject()->activeSelf(), v->m_ButtonText->text(),
                     v->m_WornMark->activeSelf()};
    };
    // Compares a row with what is wanted, naming the item in a failure. The caption is compared
    // only if a button is expected, so the empty captions below mean that it does not matter, not
    // that the text must be empty.
    auto expect = [&](const char* id, const Shown& want) {
        SCOPED_TRACE(id);
        const Shown got = shown(id);
        EXPECT_EQ(got.price, want.price);
        EXPECT_EQ(got.button, want.button);
        if (want.button) {
            EXPECT_EQ(got.caption, want.caption);
        }
        EXPECT_EQ(got.worn, want.worn);
    };
    // The first skin is owned from the start and worn while nothing else is.
    expect("Skin_Blue", {"EQUIPPED", false, "", true});
    expect("Skin_Red", {"500", true, "BUY", false});
    expect("Skin_Gold", {"LEVEL 4", false, "", false});
    ShopItemView* red = ViewOf(list, "Skin_Red");
    EXPECT_EQ(red->m_NameText->text(), "Red Racer");
    EXPECT_EQ(red->m_Preview->sprite(), Item("Skin_Red")->m_Icon.get());
    EXPECT_EQ(red->m_Preview->color(), Item("Skin_Red")->m_Material->color()) << "the icon wears the skin's colour";
    EXPECT_EQ(red->m_BuyButton->gameObject()->GetComponent<eng::Image>()->color(), eng::Color(0, 1, 0));

    EXPECT_FALSE(red->Equip()) << "not owned: nothing to wear";
    // The one button does whatever the row offers at the moment. This first press buys and takes
    // 500 of the 600 coins; the second press, further down, equips and takes nothing.
    red->OnClickItemBtn();
    expect("Skin_Red", {"OWNED", true, "EQUIP", false});
    EXPECT_EQ(red->m_BuyButton->gameObject()->GetComponent<eng::Image>()->color(), eng::Color(0, 0, 1));
    EXPECT_EQ(Data().m_Currencies.m_Coin.m_Value, 100);
    red->OnClickItemBtn();
    expect("Skin_Red", {"EQUIPPED", false, "", true});
    // The blue skin's row was never told to refresh by the test, so equipping one item has to
    // update the other rows of the page too.
    expect("Skin_Blue", {"OWNED", true, "EQUIP", false});
    EXPECT_EQ(Data().m_Currencies.m_Coin.m_Value, 100) << "wearing costs nothing";

    // Worn is in the save at once, and a restart wears it again.
    std::ifstream in(Vantorix::Data::Local::PlayerData::DataPath());
    // The extra parentheses keep this from being read as a function declaration. The file is
    // opened only now, after the equip, with no explicit Save in the test, so the entry must have
    // been written by the press itself.
    const std::string saved((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(saved.find(R"("m_Equipped":[{"m_CategoryId":"Skins","m_Id":"Skin_Red"}])"), std::string::npos) << saved;
    // Takes ownership away in memory, as at a fresh start. The saved choice then names an item not
    // owned yet, so the first owned skin stands in until Apply restores the payment and the red
    // one is worn again.
    Item("Skin_Red")->m_DynamicData.m_State = ShopItem::State::Locked;
    Vantorix::Data::Local::PlayerData::LoadData();
    EXPECT_EQ(Vantorix::Data::ShopEquipment::Worn("Skins"), Item("Skin_Blue")) << "not owned until the payments are back";
    Vantorix::Data::ShopPurchases::Apply();
    EXPECT_EQ(Vantorix::Data::ShopEquipment::Worn("Skins"), Item("Skin_Red"));
}

// A save of a version before wearing loads as it was: the first owned item of each category is
// worn. Saved entries that cannot be worn are told, one error each naming the save, and passed over.
TEST_F(ShopCatalogue, OlderSavesWearTheFirstOwnedItemAndEntriesThatCannotBeWornAreTold) {
    using Vantorix::Data::ShopEquipment;
    using Vantorix::Data::Local::PlayerData;
    // A save written by hand, with payments but no m_Equipped entry at all.
    std::ofstream(PlayerData::DataPath()) << R"({"m_CurrentLevelIndex":2,"m_Currencies":{"m_Coin":{"m_Value":50,"m_MaxValue":0}},)"
                                          << R"("m_ShopPaid":[{"m_Id":"Skin_Red","m_Paid":500}],"m_HasSteered":true})";
    PlayerData::LoadData();
    Vantorix::Data::ShopPurchases::Apply();
    // Comes after Apply because the check asks whether each saved item is owned. Here the list is
    // missing, which is no error, so the log stays empty.
    ShopEquipment::CheckSaved();
    EXPECT_EQ(errors, std::vector<std::string>{});
    // The red skin is owned as well, through its payment of 500, but the blue one comes first and
    // so wins when nothing was chosen.
    EXPECT_EQ(ShopEquipment::Worn("Skins"), Item("Skin_Blue"));
    EXPECT_EQ(ShopEquipment::Worn("Trails"), Item("Trail_None"));
    EXPECT_EQ(ShopEquipment::Worn("Hats"), nullptr) << "a category without owned items wears nothing";

    struct Case {
        const char* category;
        const char* id;
        const char* told; // empty: wearable
    };
    // Ownership carries over from the save applied above: red is owned, gold is not. The cases run
    // through an unknown id, an item of another category, an item not owned and finally one that
    // can be worn.
    for (const Case& c : {Case{"Skins", "Skin_Pink", "has no item \"Skin_Pink\""}, Case{"Trails", "Skin_Red", "not of the category"},
                          Case{"Skins", "Skin_Gold", "\"Skin_Gold\" is not owned"}, Case{"Skins", "Skin_Red", ""}}) {
        SCOPED_TRACE(c.id);
        errors.clear();
        Data().m_Equipped = {{c.category, c.id}};
        ShopEquipment::CheckSaved();
        if (*c.told) {
            // Stops the test if there is no error, since the next lines read errors[0].
            ASSERT_EQ(errors.size(), 1u);
            // The message must lead to the spot: the path of the save, then the position of the
            // entry within it, counted from 0.
            EXPECT_NE(errors[0].find(PlayerData::DataPath() + ": /m_Equipped/0: "), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find(c.told), std::string::npos) << errors[0];
            // A refused entry falls back to the first owned item of the category it was saved
            // under. For the red skin saved under Trails that is Trail_None, not a skin.
            EXPECT_EQ(ShopEquipment::Worn(c.category), Item(std::string(c.category) == "Skins" ? "Skin_Blue" : "Trail_None"));
            EXPECT_EQ(Data().m_Equipped.size(), 1u) << "kept as it was";
        } else {
            EXPECT_EQ(errors, std::vector<std::string>{});
            EXPECT_EQ(ShopEquipment::Worn(c.category), Item(c.id));
        }
    }
    // Two entries for one category: the first counts, the second is told.
    errors.clear();
    // Both items are owned and belong to the category, so the only fault is the repetition. The
    // error points at position 1, the later entry, and the red skin from position 0 stays worn.
    Data().m_Equipped = {{"Skins", "Skin_Red"}, {"Skins", "Skin_Blue"}};
    ShopEquipment::CheckSaved();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/m_Equipped/1: a second entry"), std::string::npos) << errors[0];
    EXPECT_EQ(ShopEquipment::Worn("Skins"), Item("Skin_Red"));
}
