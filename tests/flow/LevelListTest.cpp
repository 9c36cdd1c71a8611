/*
 * Checks how GameManager builds and reads the level list: the listed levels once, then the part
 * from the 1-based m_StartLoopLevel on, repeated 100 times. A second test runs the loop with an
 * empty list.
 */
#include "flow/GameFixture.h"

using Strings = std::vector<std::string>;

TEST_F(GameFixture, LevelListRepeatsTheTailAndWrapsPastItsEnd) {
    Boot();
    auto* gm = GM();
    ASSERT_NE(gm, nullptr);
    struct Case {
        int startLoop;
        size_t size;
        Strings head;
        int warnings;
    };
    // With four levels and a loop start of 3, C and D repeat: 4 + 100 * 2 = 204. A start of 5 lies
    // past the list, so nothing is added.
    const std::vector<Case> cases = {
        {3, 204, {"A", "B", "C", "D", "C", "D", "C"}, 0},
        {5, 4, {"A", "B", "C", "D"}, 0},
        {4, 104, {"A", "B", "C", "D", "D", "D"}, 0},
        {0, 404, {"A", "B", "C", "D", "A", "B"}, 1}, // below 1 is taken as 1
    };
    const Strings saved = RV().m_LevelOrderData.m_LevelList;
    const int savedStart = RV().m_Parameters.m_StartLoopLevel;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startLoop);
        warnings.clear();
        RV().m_LevelOrderData.m_LevelList = {"A", "B", "C", "D"};
        RV().m_Parameters.m_StartLoopLevel = c.startLoop;
        gm->RegisterLevels();
        EXPECT_EQ(gm->m_Levels.size(), c.size);
        EXPECT_EQ(Strings(gm->m_Levels.begin(), gm->m_Levels.begin() + static_cast<long>(c.head.size())), c.head);
        EXPECT_EQ(static_cast<int>(warnings.size()), c.warnings);
    }
    RV().m_Parameters.m_StartLoopLevel = 3;
    gm->RegisterLevels();
    EXPECT_EQ(gm->GetLevel(4), "C");
    EXPECT_EQ(gm->GetLevel(5), "D");
    // Past the end of the built list the repeating part goes on instead of failing.
    EXPECT_EQ(gm->GetLevel(204), "C");
    // Past the end the position is (index - 4) % 2 in the repeating part: 205 and 10001 both give
    // 1, which is D.
    EXPECT_EQ(gm->GetLevel(205), "D");
    EXPECT_EQ(gm->GetLevel(10001), "D");
    EXPECT_EQ(gm->GetLevel(-3), "A");
    RV().m_Parameters.m_StartLoopLevel = 9;
    gm->RegisterLevels();
    EXPECT_EQ(gm->GetLevel(6), "D") << "no repeating part: the last level repeats";
    RV().m_LevelOrderData.m_LevelList = saved;
    RV().m_Parameters.m_StartLoopLevel = savedStart;
}

TEST_F(GameFixture, EmptyLevelListIsOneErrorNamingTheList) {
    Boot();
    RV().m_LevelOrderData.m_LevelList.clear();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    // The extra frames would show an error that is logged again while the loop waits.
    Frames(30);
    ASSERT_EQ(errors.size(), 1u) << errors.back();
    EXPECT_NE(errors[0].find("level list (RemoteVariables m_LevelOrderData/m_LevelList) is empty"), std::string::npos) << errors[0];
    EXPECT_EQ(SceneNames(), (Strings{"LoaderScene", "UIScene"}));
}
