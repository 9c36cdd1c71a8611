#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LevelSession.h"
#include "platform/base/Log.h"

// The boot loads the save, so the level a benchmark asks for has to be in the save it boots with:
// set on the running game it was undone and Level01 was played instead.
TEST(LevelSession, PlaysTheLevelAskedForNotTheFirst) {
    eng::Log::SetQuiet(true);
    for (const auto& [index, scene] : {std::pair{4, "Level05"}, std::pair{2, "Level03"}}) {
        SCOPED_TRACE(scene);
        benchsupport::LevelSessionOptions o;
        o.assetsDir = GAME_ASSETS_DIR;
        o.dataDir = (std::filesystem::temp_directory_path() / ("level-session-test-" + std::to_string(index))).string();
        o.levelIndex = index;
        benchsupport::LevelSession session(o);
        std::string error;
        ASSERT_TRUE(session.RunToPlayStart(&error)) << error;
        EXPECT_EQ(session.scenePlayed(), scene);
        EXPECT_TRUE(session.PlayFrame()) << "the level is still on after one frame of play";
    }
}
