/*
 * Exercises the tuning records and the shop database, both loaded as singletons from assets that
 * the fixtures write first. The tuning tests turn the JSON texts in m_OutPuts into records and
 * back, and check what stays when a text is missing, broken or out of range. The shop tests pay
 * for items until they are bought and look them up by id, category and unlock level.
 */
#include <gtest/gtest.h>

#include <limits>

#include "data/DataFixture.h"
#include "data/RemoteVariables.h"
#include "data/ShopData.h"

using namespace Vantorix::Data;
using Vantorix::Data::Remote::Parameters;
using Vantorix::Data::Remote::RemoteVariables;

namespace {
struct Tuning : DataFixture {
    RemoteVariables* rv = nullptr;
    void SetUp() override {
        // The base writes the RemoteVariables asset, so it has to run before Instance asks for it.
        DataFixture::SetUp();
        rv = RemoteVariables::Instance();
        ASSERT_NE(rv, nullptr);
    }
};
} // namespace

TEST_F(Tuning, WithoutRemoteTheAuthoredRecordsStay) {
    rv->Initialize();
    EXPECT_TRUE(rv->m_IsReady);
    // The asset also holds the text "{}" for Parameters, which would have reset this to 60. Remote
    // use is off, so the text is not applied.
    EXPECT_EQ(rv->m_Parameters.m_SavePeriod, 5);
    EXPECT_EQ(rv->m_LevelOrderData.m_LevelList, (std::vector<std::string>{"A", "B"}));
}

TEST_F(Tuning, RemoteTextsReplaceTheRecordsWithDefaultsForMissingKeys) {
    rv->m_UseRemote = true;
    rv->Initialize();
    EXPECT_TRUE(rv->m_IsReady);
    const Parameters& p = rv->m_Parameters;
    EXPECT_EQ(p.m_TargetFrame, 60);
    // An empty object does not mean "no change": a missing key takes the default of Parameters and
    // not the authored value. The authored 5 becomes 60 and the loop level goes from 2 to 3.
    EXPECT_EQ(p.m_SavePeriod, 60);
    EXPECT_EQ(p.m_StartLoopLevel, 3);
    EXPECT_EQ(p.m_RateUsCooldown, 2);
    EXPECT_EQ(p.m_ObstacleCrashYear, 15);
    EXPECT_TRUE(p.m_EvolveYearList.empty());
    EXPECT_EQ(rv->m_LevelOrderData.m_LevelList, (std::vector<std::string>{"X"}));
    // No "Incremental" text: the authored upgrade tables stay, with an error naming the key.
    ASSERT_EQ(rv->m_IncrementalData.m_List.size(), 1u);
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_NE(t.errors[0].find("\"Incremental\""), std::string::npos);
}

TEST_F(Tuning, BrokenTextsAreReportedAndDoNotWipeTheRecords) {
    rv->m_UseRemote = true;
    // Three kinds of damage: one key of the wrong type, a text that does not parse, and valid JSON
    // with a list where an object belongs. Only the first is still applied, with a default for the
    // bad key.
    rv->m_OutPuts = {{"Parameters", R"({"m_SavePeriod": "soon", "m_RunnerSpeed": 9})"}, {"Incremental", "{not json"}, {"LevelOrder", "[]"}};
    rv->Initialize();
    EXPECT_EQ(rv->m_Parameters.m_SavePeriod, 60) << "a wrong-typed key takes its default";
    EXPECT_EQ(rv->m_Parameters.m_RunnerSpeed, 9);
    EXPECT_EQ(rv->m_IncrementalData.m_List.size(), 1u);
    EXPECT_EQ(rv->m_LevelOrderData.m_LevelList, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(t.errors.size(), 3u);

    t.errors.clear();
    rv->m_OutPuts = {{"Parameters", R"({"m_SavePeriod": 1e400})"}};
    // The 4 is a marker. Had the text been applied, the missing m_RunnerSpeed would have been set
    // to its default. A number out of range refuses the whole text, unlike the wrong type above.
    rv->m_Parameters.m_RunnerSpeed = 4;
    rv->JsonToData();
    EXPECT_EQ(rv->m_Parameters.m_RunnerSpeed, 4) << "the record is left as it was";
    ASSERT_FALSE(t.errors.empty());
    EXPECT_EQ(t.errors[0], "RemoteVariables output \"Parameters\": /m_SavePeriod: number 1e400 is out of range; the authored values stay");
}

TEST_F(Tuning, OutputsByKeyAndTheirJson) {
    EXPECT_EQ(rv->GetOutPut("Nope"), "");
    const auto before = rv->m_OutPuts.size();
    // Setting a key that is not in the list is ignored and does not add an entry.
    rv->SetOutput("Nope", "{}");
    EXPECT_EQ(rv->m_OutPuts.size(), before);
    EXPECT_EQ(rv->GetOutPut("Nope"), "");

    rv->DataToJson();
    const std::string params = rv->GetOutPut("Parameters");
    // Searching backwards from position 0 can only match at the start, so this compares the
    // beginning of the text and leaves the remaining keys open.
    EXPECT_EQ(params.rfind(R"({"m_IsDebug":false,"m_DebugConsole":false,"m_TargetFrame":60,"m_SavePeriod":5.0,)", 0), 0u);
    EXPECT_EQ(rv->GetOutPut("LevelOrder"), R"({"m_LevelList":["A","B"]})");
    // What the writer writes, the reader reads back.
    rv->m_Parameters = Parameters();
    // The record was just reset to defaults, so the authored 5 and 2 can only come back out of the
    // text that DataToJson stored.
    rv->m_UseRemote = true;
    rv->Initialize();
    EXPECT_EQ(rv->m_Parameters.m_SavePeriod, 5);
    EXPECT_EQ(rv->m_Parameters.m_StartLoopLevel, 2);
}

namespace {
struct Shop : DataFixture {
    ShopData* db = nullptr;
    void SetUp() override {
        DataFixture::SetUp();
        // Writes the asset of one item; its id is also the file name that the shop's list refers
        // to.
        auto item = [&](const char* id, int price, int unlock, const char* cat) {
            t.Write(std::string("Resources/Programming/Assets/Shop/") + id + ".asset.json",
                    std::string(R"({"type": "ShopItem", "fields": {"m_StaticData": {"m_Id": ")") + id + R"(", "m_CategoryId": ")" + cat +
                        R"(", "m_Price": )" + std::to_string(price) + R"(}, "m_DynamicData": {"m_UnlockLevel": )" + std::to_string(unlock) +
                        "}}}");
        };
        item("A", 100, 5, "Skins");
        item("B", 0, 6, "Trails");
        item("C", 50, 7, "Skins");
        t.Write(
            "Resources/Programming/Assets/Shop/ShopData.asset.json",
            R"({"type": "ShopData", "fields": {"m_Items": [{"asset": "Programming/Assets/Shop/A"}, {"asset": "Programming/Assets/Shop/B"}, {"asset": "Programming/Assets/Shop/C"}], "m_Categories": ["Skins", "Trails"]}})");
        // Asked for last, once the items and the list that points to them are all on disk.
        db = ShopData::Instance();
        ASSERT_NE(db, nullptr);
    }
};
} // namespace

TEST_F(Shop, PayoutsCapAtThePriceAndFireCallbacks) {
    std::vector<std::string> calls;
    db->onItemPayout = [&](ShopItem* i, int a) { calls.push_back(i->name() + " paid " + std::to_string(a)); };
    db->onItemPurchased = [&](ShopItem* i) { calls.push_back(i->name() + " purchased"); };
    ShopItem* a = db->GetItem("A");
    ASSERT_NE(a, nullptr);
    // 60 of 100 leaves the item locked. The next payout of 50 would make 110, so the paid amount
    // stops at 100 and the item is bought. The callback still reports the 50 that was offered, and
    // it runs before the purchase callback.
    a->Payout(60);
    EXPECT_EQ(a->m_DynamicData.m_PaidAmount, 60);
    EXPECT_EQ(a->m_DynamicData.m_State, ShopItem::State::Locked);
    a->Payout(50);
    EXPECT_EQ(a->m_DynamicData.m_PaidAmount, 100);
    EXPECT_EQ(a->m_DynamicData.m_State, ShopItem::State::Purchased);
    EXPECT_EQ(calls, (std::vector<std::string>{"A paid 60", "A paid 50", "A purchased"}));

    ShopItem* b = db->GetItem("B");
    // With both callbacks empty a payout must still go through.
    db->onItemPayout = nullptr;
    db->onItemPurchased = nullptr;
    b->Payout(0);
    EXPECT_EQ(b->m_DynamicData.m_State, ShopItem::State::Purchased) << "a free item is bought by a payout of 0";
    b->Lock();
    EXPECT_EQ(b->m_DynamicData.m_State, ShopItem::State::Locked);
    b->Unlock();
    EXPECT_EQ(b->m_DynamicData.m_State, ShopItem::State::Unlocked);

    // Sums at the int limits hold there instead of wrapping round.
    ShopItem* c = db->GetItem("C");
    // One above the lowest int, minus 5, would wrap round to a large positive sum and buy the
    // item. Held at the minimum, it stays locked.
    c->m_DynamicData.m_PaidAmount = std::numeric_limits<int>::min() + 1;
    c->Payout(-5);
    EXPECT_EQ(c->m_DynamicData.m_PaidAmount, std::numeric_limits<int>::min());
    EXPECT_EQ(c->m_DynamicData.m_State, ShopItem::State::Locked);
    // Here the sum is held at the largest int first and then cut to the price of 50, which buys
    // the item.
    c->m_DynamicData.m_PaidAmount = std::numeric_limits<int>::max() - 1;
    c->Payout(5);
    EXPECT_EQ(c->m_DynamicData.m_PaidAmount, 50);
    EXPECT_EQ(c->m_DynamicData.m_State, ShopItem::State::Purchased);
}

TEST_F(Shop, CategoriesAndNextLockedItem) {
    const auto skins = db->GetCategoryItems("Skins");
    // Items come back in the order of the shop's list, and category names compare exactly, so
    // "skins" finds nothing.
    ASSERT_EQ(skins.size(), 2u);
    EXPECT_EQ(skins[0]->name(), "A");
    EXPECT_EQ(skins[1]->name(), "C");
    EXPECT_TRUE(db->GetCategoryItems("skins").empty());
    // Level index 4 is level 5: an item unlocking at 5 is not "later".
    EXPECT_EQ(db->GetNextLockedItem(4)->name(), "B");
    // At level 5 A is not later and B belongs to Trails, so C, unlocking at 7, is next.
    EXPECT_EQ(db->GetNextLockedItem(4, "Skins")->name(), "C");
    // Index 6 is level 7, where the last item unlocks, so nothing is left and the result is null.
    EXPECT_EQ(db->GetNextLockedItem(6), nullptr);
    EXPECT_EQ(db->GetItem("Missing"), nullptr);
}
