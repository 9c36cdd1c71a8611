/*
 * Drives the player's save through loading, saving, resetting and recovery from files that are
 * broken, partly wrong or out of reach. Most tests plant text in data.json, call LoadData, then
 * compare the live record, the log lines the runtime captured and the files left in the folder.
 * Others cover the economy chart, the cloning of records and a win still pending in the save. The
 * live record is shared through PlayerData::Instance and SaveData puts a new object in its place,
 * so it has to be fetched again after a save.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <limits>

#include "data/DataFixture.h"
#include "data/LocalVariables.h"
#include "data/PlayerData.h"
#include "platform/base/Files.h"

using namespace Vantorix::Data::Local;
using Vantorix::Data::LocalVariables;

namespace {
struct SaveData : DataFixture {
    // Looks the record up on every call. A reference kept from before a SaveData does not show the
    // live record any more.
    GameData& D() { return *PlayerData::Instance()->m_Data; }
    // Matches a part of any line and says nothing about how many lines there are, so tests that
    // expect a single warning also check the size.
    bool Logged(const std::vector<std::string>& lines, const std::string& needle) {
        for (const auto& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
};
} // namespace

TEST_F(SaveData, FirstStartThenRoundTripWithEveryFieldAndKeyOrder) {
    PlayerData::LoadData();
    EXPECT_EQ(t.infos.back(), "[PlayerData]  Player Data Can't Load. New Data Created");
    EXPECT_EQ(D(), GameData());
    EXPECT_TRUE(D().m_Settings.m_IsSoundOn);
    EXPECT_TRUE(D().m_Settings.m_IsHapticOn);

    GameData& d = D();
    d.m_CurrentLevelIndex = 7;
    d.m_HighScore = 12.5f;
    d.m_CompletedLevelCount = 3;
    d.m_LevelLoopCount = 1;
    d.m_TutorialHasShown = true;
    d.m_HasSteered = true;
    d.m_Settings.m_IsHapticOn = false;
    // Five billion does not fit in 32 bits, so the round trip fails if the coins are narrowed on
    // the way.
    d.m_Currencies.m_Coin.m_Value = 5000000000LL;
    d.m_InGameCurrencies.m_Coin.m_Value = 42;
    d.m_IncrementalData.m_Data = {{"FireRate", 2}, {"Year", 4}};
    d.m_Equipped = {{"Skins", "Skin_Red"}};
    // The contents are copied by value because the save swaps the object behind d. The old address
    // is only compared afterwards, never followed.
    const GameData before = d;
    const GameData* old = &d;
    ASSERT_TRUE(PlayerData::SaveData());
    EXPECT_NE(&D(), old) << "saving replaces the live record with a copy";
    EXPECT_EQ(D(), before);
    // The whole text is compared, so a renamed, reordered or added key fails here even if loading
    // it back would still work.
    EXPECT_EQ(File(), R"({"m_CurrentLevelIndex":7,"m_HighScore":12.5,"m_CompletedLevelCount":3,"m_LevelLoopCount":1,)"
                      R"("m_TutorialHasShown":true,"m_Settings":{"m_IsSoundOn":true,"m_IsHapticOn":false},)"
                      R"("m_Currencies":{"m_Coin":{"m_Value":5000000000,"m_MaxValue":0}},)"
                      R"("m_InGameCurrencies":{"m_Coin":{"m_Value":42,"m_MaxValue":0}},)"
                      R"("m_IncrementalData":{"m_Data":[{"m_Id":"FireRate","m_LevelIndex":2},{"m_Id":"Year","m_LevelIndex":4}]},)"
                      R"("m_ShopPaid":[],"m_PendingWin":{"m_Active":false,"m_LevelIndex":0,"m_Coins":0,"m_RewardPaid":false},)"
                      R"("m_HasSteered":true,"m_Equipped":[{"m_CategoryId":"Skins","m_Id":"Skin_Red"}]})");
    EXPECT_FALSE(std::filesystem::exists(dataDir / "data.json.tmp"));

    // A default record takes the live one's place, so the values compared after the load can only
    // have come from the file.
    PlayerData::Instance()->m_Data = std::make_shared<GameData>();
    PlayerData::LoadData();
    EXPECT_EQ(t.infos.back(), "[PlayerData]  Player Data Loaded " + (dataDir / "data.json").string());
    EXPECT_EQ(D(), before);
}

TEST_F(SaveData, MissingKeysTakeFreshValuesUnknownKeysAreCopiedBeforeTheFirstOverwrite) {
    // Another version's save: its wallet under a key we do not know, and a record we lack.
    const std::string text =
        R"({"m_CurrentLevelIndex": 4, "m_Currencies": {"m_Coin": {"m_Value": 9}, "m_Gem": {"m_Value": 3}}, "m_Extra": [1, 2]})";
    WriteFile(text);
    PlayerData::LoadData();
    EXPECT_EQ(D().m_CurrentLevelIndex, 4);
    EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, 9);
    EXPECT_TRUE(D().m_Settings.m_IsSoundOn);
    EXPECT_TRUE(D().m_IncrementalData.m_Data.empty());
    // Both unknown keys share one warning, listed by their paths. The keys that are missing from
    // the text add no warning of their own.
    ASSERT_EQ(t.warnings.size(), 1u);
    EXPECT_TRUE(Logged(t.warnings, "/m_Currencies/m_Gem, /m_Extra")) << t.warnings[0];
    EXPECT_FALSE(D().m_HasSteered) << "a save from before the steering flag shows the hint";
    // Unknown keys do not make a save unreadable, so loading sets nothing aside. The copy is made
    // by the first save, which would otherwise lose m_Gem and m_Extra.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "data.unreadable-1.json"));
    EXPECT_EQ(File(), text) << "read, not yet written";
    ASSERT_TRUE(PlayerData::SaveData());
    EXPECT_EQ(File("data.other-version-1.json"), text);
    ASSERT_TRUE(PlayerData::SaveData());
    EXPECT_FALSE(std::filesystem::exists(dataDir / "data.other-version-2.json")) << "one copy, before the first overwrite";
}

TEST_F(SaveData, CorruptFileIsKeptAsideAndTheBootGoesOn) {
    // A cut-off object, an empty file, valid JSON whose root is a list, and bytes that are no JSON
    // at all. Each must end in a fresh record and not in a failed start.
    const std::vector<std::string> broken = {"{\"m_CurrentLevelIndex\": 3", "", "[1, 2]", "\x01\x02garbage"};
    int n = 0;
    for (const auto& text : broken) {
        SCOPED_TRACE(text);
        // The file is written anew in each round because the load before has moved it away. The
        // files set aside stay, so the number climbs with n: the third text ends up in
        // data.unreadable-3.json.
        WriteFile(text);
        // Warnings pile up over the whole test; clearing them makes the count of one below hold
        // for each round.
        t.warnings.clear();
        PlayerData::LoadData();
        ++n;
        const auto aside = dataDir / ("data.unreadable-" + std::to_string(n) + ".json");
        ASSERT_TRUE(std::filesystem::exists(aside));
        EXPECT_EQ(File(aside.filename().string()), text) << "the unreadable text is kept as it was";
        ASSERT_EQ(t.warnings.size(), 1u);
        EXPECT_TRUE(Logged(t.warnings, aside.string()));
        EXPECT_EQ(D(), GameData());
        EXPECT_FALSE(std::filesystem::exists(dataDir / "data.json"));
    }
}

TEST_F(SaveData, SaveTheSystemCannotReadIsMovedAsideBeforeTheNextSave) {
    // A folder in the file's place (and, when not run as root, a file without read permission).
    std::filesystem::create_directories(dataDir / "data.json");
    WriteFile("kept", "data.json/inside.txt");
    // The load moves the whole folder aside with its contents, which frees the name data.json for
    // the save that follows.
    PlayerData::LoadData();
    EXPECT_EQ(D(), GameData());
    EXPECT_TRUE(Logged(t.warnings, "data.unreadable-1.json"));
    EXPECT_TRUE(Logged(t.warnings, "is a folder, not a file"));
    EXPECT_EQ(File("data.unreadable-1.json/inside.txt"), "kept");
    EXPECT_TRUE(PlayerData::SaveData()) << "the progress of this run can be saved";

    // Root reads files whatever their permission bits say, so the second half would prove nothing.
    if (::geteuid() == 0) return;
    const std::string progress = R"({"m_CurrentLevelIndex": 7})";
    WriteFile(progress);
    // Without read permission the text is out of reach, but renaming needs rights on the folder
    // and not on the file, so it can still be moved aside.
    std::filesystem::permissions(dataDir / "data.json", std::filesystem::perms::none);
    PlayerData::LoadData();
    ASSERT_TRUE(PlayerData::SaveData());
    // The file kept its empty permissions when it was moved, so reading is allowed again before
    // the comparison. It has number 2 because the folder above already took number 1.
    std::filesystem::permissions(dataDir / "data.unreadable-2.json", std::filesystem::perms::owner_read);
    EXPECT_EQ(File("data.unreadable-2.json"), progress) << "the saved progress is not written over";
}

// Each wrong value costs only its own field or list entry, while the full original text is still
// copied aside, since the next save would drop what was refused.
TEST_F(SaveData, WrongTypedFieldsGetFreshValuesTheRestIsKept) {
    const std::string text =
        R"({"m_CurrentLevelIndex": "five", "m_HighScore": 3.5, "m_Settings": {"m_IsSoundOn": 0, "m_IsHapticOn": false},)"
        R"( "m_Currencies": {"m_Coin": {"m_Value": 77}}, "m_IncrementalData": {"m_Data": [{"m_Id": "Year", "m_LevelIndex": 2}, 5]}})";
    WriteFile(text);
    PlayerData::LoadData();
    EXPECT_EQ(D().m_CurrentLevelIndex, 0);
    EXPECT_FLOAT_EQ(D().m_HighScore, 3.5f);
    // The number 0 is not taken as false: the field falls back to its fresh value, which is true.
    // The false next to it has the right type and is kept.
    EXPECT_TRUE(D().m_Settings.m_IsSoundOn);
    EXPECT_FALSE(D().m_Settings.m_IsHapticOn);
    EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, 77);
    // The entry 5 at index 1 is dropped and the valid entry before it stays, so the list has one
    // element and not an empty second one.
    EXPECT_EQ(D().m_IncrementalData.m_Data, (std::vector<IncrementalProperty>{{"Year", 2}}));
    // All three complaints are gathered in a single warning, so the checks below search the same
    // line for different paths.
    ASSERT_EQ(t.warnings.size(), 1u);
    EXPECT_TRUE(Logged(t.warnings, "/m_CurrentLevelIndex: expected integer, got string"));
    EXPECT_TRUE(Logged(t.warnings, "/m_Settings/m_IsSoundOn"));
    EXPECT_TRUE(Logged(t.warnings, "/m_IncrementalData/m_Data/1"));
    EXPECT_EQ(File("data.unreadable-1.json"), text);
    EXPECT_EQ(t.infos.back(), "[PlayerData]  Player Data Loaded " + (dataDir / "data.json").string());
}

TEST_F(SaveData, NumberPastTheFieldsRangeIsRefusedSoTheNextSaveReadsBack) {
    // 1e300 fits in a double but not in a float, whose largest value is about 3.4e38. Converted
    // anyway it would become infinity, which JSON has no number for.
    const std::string text = R"({"m_HighScore": 1e300, "m_CurrentLevelIndex": 4})";
    WriteFile(text);
    PlayerData::LoadData();
    EXPECT_EQ(D().m_CurrentLevelIndex, 4);
    EXPECT_FLOAT_EQ(D().m_HighScore, 0.0f);
    ASSERT_EQ(t.warnings.size(), 1u);
    EXPECT_TRUE(Logged(t.warnings, "/m_HighScore: number out of range"));
    EXPECT_EQ(File("data.unreadable-1.json"), text);
    // What is saved now is read back without a complaint.
    ASSERT_TRUE(PlayerData::SaveData());
    EXPECT_EQ(File().find("null"), std::string::npos) << File();
    PlayerData::LoadData();
    // The list was not cleared since the first load, so a size still at one means that the second
    // load added nothing.
    EXPECT_EQ(t.warnings.size(), 1u);
    EXPECT_EQ(D().m_CurrentLevelIndex, 4);
}

TEST_F(SaveData, NumberPastDoubleResetsOnlyItsFieldAndTheFileIsKeptAside) {
    // A double ends near 1.8e308, so all three are past it: two by their exponent, negative and
    // positive, and one as a plain integer with a very long row of zeros.
    for (const char* number : {"-1e400", "1e400",
                               "1"
                               "0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                               "0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                               "0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                               "000000000000000000000000000000000000000000000000000000000000000000000000000"}) {
        SCOPED_TRACE(number);
        // With the earlier copy gone, each round gets the number 1 again and the comparison below
        // can use a fixed name.
        std::filesystem::remove(dataDir / "data.unreadable-1.json");
        t.warnings.clear();
        // The quoted "1e400" has the same characters as the first numbers but is a string. The
        // fields around the bad number must still load, so 4 and 70 are expected.
        const std::string text = std::string(R"({"m_CurrentLevelIndex": 4, "m_HighScore": )") + number +
                                 R"(, "m_Currencies": {"m_Coin": {"m_Value": 70}}, "m_Settings": {"m_Name": "1e400"}})";
        WriteFile(text);
        PlayerData::LoadData();
        EXPECT_EQ(D().m_CurrentLevelIndex, 4);
        EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, 70);
        EXPECT_EQ(D().m_HighScore, 0.0f);
        // Only a lower bound, as the text also holds m_Name, a key that the saved settings do not
        // have.
        ASSERT_GE(t.warnings.size(), 1u);
        EXPECT_TRUE(Logged(t.warnings, "is out of range")) << t.warnings[0];
        EXPECT_TRUE(Logged(t.warnings, "/m_HighScore")) << t.warnings[0];
        EXPECT_EQ(File("data.unreadable-1.json"), text);
    }
}

TEST_F(SaveData, NullTextLoadsAFreshRecord) {
    // A bare null is valid JSON without being an object. Unlike the list in the corrupt cases it
    // is accepted as a record with nothing in it, and the log reports a load and not new data.
    WriteFile("null");
    PlayerData::LoadData();
    EXPECT_EQ(D(), GameData());
    EXPECT_EQ(t.infos.back(), "[PlayerData]  Player Data Loaded " + (dataDir / "data.json").string());
}

TEST_F(SaveData, FailedWriteIsReportedAndKeepsTheOldFile) {
    // Writes 2 and 3 fail (a full disk), as does write 5.
    ScopedFaults faults("fail=write/data.json#2x2,fail=write/data.json#5");
    PlayerData::LoadData();
    // This is write 1 and succeeds. The saves that follow are writes 2 and 3, which fail, write 4,
    // which works, and write 5, which fails again. An extra write anywhere in between would shift
    // the whole sequence.
    ASSERT_TRUE(PlayerData::SaveData());
    const std::string good = File();
    // The change stays in memory through both failed saves and reaches the disk with write 4, so a
    // failure must not roll the live record back.
    D().m_CurrentLevelIndex = 9;
    EXPECT_FALSE(PlayerData::SaveData());
    EXPECT_EQ(File(), good);
    EXPECT_TRUE(Logged(t.errors, "[PlayerData]  Player Data Can't Save"));
    EXPECT_TRUE(PlayerData::CannotSave());
    // Said once while it keeps failing, again after saving has worked in between.
    const size_t told = t.errors.size();
    EXPECT_FALSE(PlayerData::SaveData());
    EXPECT_EQ(t.errors.size(), told);
    EXPECT_TRUE(PlayerData::SaveData());
    EXPECT_FALSE(PlayerData::CannotSave());
    EXPECT_EQ(D().m_CurrentLevelIndex, 9);
    EXPECT_FALSE(PlayerData::SaveData());
    EXPECT_EQ(t.errors.size(), told + 1);
    // A failed write has to clean up after itself: no temporary file may be left in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        EXPECT_FALSE(eng::Files::IsTempName(entry.path().filename().string())) << entry.path();
}

TEST_F(SaveData, SomethingElseAtAnOldTemporaryNameDoesNotStopSaving) {
    PlayerData::LoadData();
    std::filesystem::create_directories(dataDir / "data.json.tmp" / "x");
    // A link to a folder now sits at the very name TempPathFor gives for data.json. The save must
    // still succeed, and the check at the end shows that the link's target kept its contents.
    std::filesystem::create_directory_symlink(dataDir / "data.json.tmp", dataDir / eng::Files::TempPathFor("data.json").filename());
    D().m_CurrentLevelIndex = 3;
    ASSERT_TRUE(PlayerData::SaveData());
    PlayerData::LoadData();
    EXPECT_EQ(D().m_CurrentLevelIndex, 3);
    EXPECT_TRUE(std::filesystem::is_directory(dataDir / "data.json.tmp" / "x")) << "not ours: left alone";
}

TEST_F(SaveData, ResetWritesDefaults) {
    PlayerData::LoadData();
    D().m_CurrentLevelIndex = 5;
    D().m_IncrementalData.m_Data = {{"Year", 1}};
    PlayerData::ResetData();
    // The file is compared right after the reset with no save in between, so ResetData must write
    // it itself.
    EXPECT_EQ(File(), PlayerData::ToJson(GameData()));
    EXPECT_NE(File().find(R"("m_IncrementalData":{"m_Data":[]})"), std::string::npos);
}

TEST_F(SaveData, CoinsPastTheirRangeAreRefusedOnceAndTheFileKeptAside) {
    // The value is 2^63, one more than the largest int64_t, 9223372036854775807. Wrapped round it
    // would turn into a huge negative balance, so it is refused and the coins start at 0.
    const std::string text = R"({"m_CurrentLevelIndex": 3, "m_Currencies": {"m_Coin": {"m_Value": 9223372036854775808}}})";
    WriteFile(text);
    PlayerData::LoadData();
    EXPECT_EQ(D().m_CurrentLevelIndex, 3);
    EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, 0);
    ASSERT_EQ(t.warnings.size(), 1u);
    EXPECT_TRUE(Logged(t.warnings, "/m_Currencies/m_Coin/m_Value: integer out of range")) << t.warnings[0];
    EXPECT_EQ(File("data.unreadable-1.json"), text);
}

TEST_F(SaveData, EconomyChartStartsWithTwoZeroKeys) {
    LocalVariables* lv = LocalVariables::Instance();
    // A total set before the start must not leak into the chart: the second key, at time 0.5,
    // still has the value 0.
    lv->m_TotalEarnedMoney = 50;
    lv->InitEconomyChart();
    ASSERT_EQ(lv->m_EarnedMoneyChart.m_Keys.size(), 2u);
    ASSERT_EQ(lv->m_SpentMoneyChart.m_Keys.size(), 2u);
    EXPECT_EQ(lv->m_EarnedMoneyChart.m_Keys[1].time, 0.5f);
    EXPECT_EQ(lv->m_EarnedMoneyChart.m_Keys[1].value, 0.0f);
    // The update plots the total as it stands at the call, so 30 becomes the value of the last
    // key.
    lv->m_TotalEarnedMoney = 30;
    lv->UpdateEconomyChart(7);
    EXPECT_EQ(lv->m_EarnedMoneyChart.m_Keys.back().value, 30.0f);
}

TEST_F(SaveData, EconomyChartKeepsTheWholeSessionInBoundedKeys) {
    LocalVariables* lv = LocalVariables::Instance();
    lv->InitEconomyChart();
    // Twenty times as many samples as the chart keeps, so most of them have to be dropped along
    // the way.
    const int samples = 20 * static_cast<int>(LocalVariables::kChartKeysKept);
    for (int i = 1; i <= samples; ++i) {
        lv->m_TotalEarnedMoney = i;
        lv->m_TotalSpentMoney = i / 2;
        lv->UpdateEconomyChart(5.0f * static_cast<float>(i));
    }
    for (const eng::AnimationCurve* chart : {&lv->m_EarnedMoneyChart, &lv->m_SpentMoneyChart}) {
        const auto& keys = chart->m_Keys;
        EXPECT_LT(keys.size(), LocalVariables::kChartKeysKept) << "a long session does not grow the chart";
        // The lower bound catches thinning that goes too far and leaves a long session with hardly
        // any points.
        EXPECT_GT(keys.size(), LocalVariables::kChartKeysKept / 4);
        EXPECT_EQ(keys.front().time, 0.0f);
        EXPECT_EQ(keys.back().time, 5.0f * static_cast<float>(samples)) << "the newest sample stays";
        // Strictly rising times also rule out a newest sample that is appended twice.
        for (size_t i = 1; i < keys.size(); ++i) ASSERT_LT(keys[i - 1].time, keys[i].time);
    }
    EXPECT_EQ(lv->m_EarnedMoneyChart.m_Keys.back().value, static_cast<float>(samples));
}

TEST(LocalRecords, EveryRecordClonesToAnEqualSeparateCopy) {
    GameData d;
    d.m_IncrementalData.m_Data = {{"Year", 3}};
    d.m_Settings.m_IsSoundOn = false;
    // Clone returns a pointer to the base record, so the cast also proves that the copy is a full
    // GameData.
    auto copy = std::dynamic_pointer_cast<GameData>(d.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(*copy, d);
    copy->m_IncrementalData.m_Data[0].m_LevelIndex = 9;
    EXPECT_EQ(d.m_IncrementalData.m_Data[0].m_LevelIndex, 3) << "nested lists are copied, not shared";

    // Cloned through base pointers, so each record needs its own override. One that inherited
    // Clone from a parent would return the parent's type and fail the typeid comparison.
    const Vantorix::Core::Data::Local::LocalData* parts[] = {&d.m_Settings, &d.m_Currencies, &d.m_Currencies.m_Coin, &d.m_IncrementalData,
                                                             &d.m_IncrementalData.m_Data[0]};
    for (const auto* part : parts) {
        auto c = part->Clone();
        ASSERT_NE(c, nullptr);
        EXPECT_NE(c.get(), part);
        const auto& copy = *c;
        EXPECT_EQ(typeid(copy), typeid(*part));
    }
    EXPECT_EQ(std::dynamic_pointer_cast<CurrencyData>(d.m_Currencies.Clone())->groupTitle(), "Currency");
    EXPECT_NE(InventoryData().Clone(), nullptr);
}

// A save taken on the reward screen holds the win as pending; the next start pays what the
// player had not yet chosen (the plain reward) and moves on, once.
TEST_F(SaveData, APendingWinIsSettledOnceAtTheNextStart) {
    // One saved win with the state it was saved in, and the coins and level index expected after
    // the next start.
    struct Case {
        bool rewardPaid;
        int savedIndex;
        int64_t coinsAfter;
        int indexAfter;
    };
    // Every case starts with 100 coins and a pending win of 55 on level index 2. Unpaid, the start
    // adds the reward, 100 + 55 = 155, and moves the index to 3. Already paid, the coins stay at
    // 100 and only the index moves. In the last case the saved index is already 3, so the coins
    // are paid but the level is not advanced a second time.
    for (const Case& c : {Case{false, 2, 155, 3}, Case{true, 2, 100, 3}, Case{false, 3, 155, 3}}) {
        SCOPED_TRACE(testing::Message() << "reward paid " << c.rewardPaid << ", saved index " << c.savedIndex);
        WriteFile(std::string(R"({"m_CurrentLevelIndex": )") + std::to_string(c.savedIndex) +
                  R"(, "m_CompletedLevelCount": 3, "m_Currencies": {"m_Coin": {"m_Value": 100}},)" +
                  R"( "m_PendingWin": {"m_Active": true, "m_LevelIndex": 2, "m_Coins": 55, "m_RewardPaid": )" +
                  (c.rewardPaid ? "true" : "false") + "}}");
        // The second pass loads what the first one left behind. Were the win still pending, an
        // unpaid case would reach 210 coins.
        for (int start = 0; start < 2; ++start) {
            PlayerData::LoadData();
            EXPECT_EQ(D().m_Currencies.m_Coin.m_Value, c.coinsAfter) << "start " << start;
            EXPECT_EQ(D().m_CurrentLevelIndex, c.indexAfter) << "start " << start;
            EXPECT_EQ(D().m_CompletedLevelCount, 3);
            EXPECT_FALSE(D().m_PendingWin.m_Active);
            // The test never calls SaveData, so the load itself must write the settled state.
            // Otherwise a crash right after the start would let the reward be paid again.
            EXPECT_NE(File().find(R"("m_PendingWin":{"m_Active":false)"), std::string::npos) << "settled on disk at once";
        }
    }
}

TEST_F(SaveData, AFolderThatCannotBeSearchedIsNeitherTakenForAFreshStartNorOverwritten) {
    if (::geteuid() == 0) GTEST_SKIP() << "root searches any folder";
    WriteFile(R"({"m_CurrentLevelIndex": 4})");
    // Without search permission on the folder it cannot even be told whether data.json exists, so
    // the load must not treat this as a first start.
    std::filesystem::permissions(dataDir, std::filesystem::perms::none);
    PlayerData::LoadData();
    EXPECT_FALSE(Logged(t.infos, "New Data Created"));
    EXPECT_TRUE(PlayerData::CannotSave());
    // The folder is open again before the save, so the refusal comes from the failed load and not
    // from the file system. It also lets File read the text below.
    std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all);
    EXPECT_FALSE(PlayerData::SaveData()) << "the save it could not read is not replaced";
    EXPECT_EQ(File(), R"({"m_CurrentLevelIndex": 4})");
}
