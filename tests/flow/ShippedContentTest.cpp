#include <filesystem>

#include "flow/GameFixture.h"
#include "platform/serialize/FieldIO.h"
#include "upgrades/IncrementalManager.h"

// The tuning and level content that ships with the game holds together: the stored tuning texts
// say what the authored records say, every listed level is a scene, and the "Money" table pays
// for every level of the built list.
TEST_F(GameFixture, ShippedTuningAndLevelsHoldTogether) {
    Boot();
    auto& rv = RV();
    const auto authoredParams = eng::WriteFields(rv.m_Parameters);
    const auto authoredUpgrades = eng::WriteFields(rv.m_IncrementalData);
    const auto authoredLevels = eng::WriteFields(rv.m_LevelOrderData);
    // The shipped parameters are the fresh-record defaults, plus the lists a fresh record lacks.
    auto withoutLists = authoredParams;
    EXPECT_FALSE(rv.m_Parameters.m_EvolveYearList.empty());
    EXPECT_FALSE(rv.m_Parameters.m_CompletedLevelBuggyObstacleHealthMultiplier.empty());
    withoutLists["m_EvolveYearList"] = eng::ordered_json::array();
    withoutLists["m_CompletedLevelBuggyObstacleHealthMultiplier"] = eng::ordered_json::array();
    EXPECT_FALSE(rv.m_Parameters.m_GateValueCaps.empty());
    withoutLists["m_GateValueCaps"] = eng::ordered_json::array();
    // The shop is offered in the shipped game; a fresh record leaves it off.
    EXPECT_TRUE(rv.m_Parameters.m_ShopActive);
    withoutLists["m_ShopActive"] = false;
    EXPECT_EQ(withoutLists, eng::WriteFields(Vantorix::Data::Remote::Parameters()));

    for (const auto& name : rv.m_LevelOrderData.m_LevelList) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(std::filesystem::exists(std::string(GAME_ASSETS_DIR) + "/scenes/" + name + ".scene.json"));
    }
    ASSERT_GE(rv.m_LevelOrderData.m_LevelList.size(), 3u);

    const bool useRemote = rv.m_UseRemote;
    rv.m_UseRemote = true;
    rv.Initialize();
    EXPECT_EQ(eng::WriteFields(rv.m_Parameters), authoredParams) << "\"Parameters\" output";
    EXPECT_EQ(eng::WriteFields(rv.m_IncrementalData), authoredUpgrades) << "\"Incremental\" output";
    EXPECT_EQ(eng::WriteFields(rv.m_LevelOrderData), authoredLevels) << "\"LevelOrder\" output";
    rv.m_UseRemote = useRemote;
    EXPECT_TRUE(errors.empty());

    auto* gm = GM();
    gm->RegisterLevels();
    for (const char* id : {"FireRate", "Range", "Year", "Income", "Money"}) {
        SCOPED_TRACE(id);
        const Vantorix::IncrementalIdle::IncrementalProperty* p = nullptr;
        for (const auto& q : rv.m_IncrementalData.m_List)
            if (q.m_Id == id) p = &q;
        ASSERT_NE(p, nullptr);
        EXPECT_GE(p->m_Values.size(), 2u);
        if (std::string(id) == "Money") {
            EXPECT_GE(p->m_Values.size(), gm->m_Levels.size());
        }
    }
}
