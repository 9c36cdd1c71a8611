// A window whose picture does not change is not drawn again; one that moves is drawn every frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Single quotes make the shell take a path with spaces or a $ as one literal word; s itself must
// hold no single quote.
std::string Shell(const std::string& s) { return "'" + s + "'"; }

// A file that cannot be opened gives an empty string, so a missing log fails later, at the regex
// check.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(StillWindow, DrawsAStillPictureOnceAndAMovingOneEveryFrame) {
    struct Case {
        const char* what;
        std::string assets;
        // Both bounds are inclusive: {3, 1} accepts one to three.
        int most, least; // frames drawn of the 60
    };
    const fs::path tests = fs::path(WINDOW_TEST_ASSETS).parent_path();
    const Case cases[] = {
        {"a still box and button", WINDOW_TEST_ASSETS, 3, 1},
        {"a burst of particles", (tests / "particle-assets").string(), 60, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The process id and the case's index give each case its own folder; c must stay a
        // reference for &c - cases to work.
        const fs::path dir =
            fs::temp_directory_path() / ("game-still-test-" + std::to_string(::getpid()) + "-" + std::to_string(&c - cases));
        // Process ids come round again, and an old log must not be read as this run's.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 720x1280x24' " +
                                Shell(GAME_EXECUTABLE) + " --assets-dir " + Shell(c.assets) + " --data-dir " + Shell(dir.string()) +
                                " --frames 60 --log " + Shell((dir / "log.txt").string()) + " --quiet > " +
                                Shell((dir / "out.txt").string()) + " 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadAll(dir / "out.txt");
        const std::string log = ReadAll(dir / "log.txt");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(log, m, std::regex("Window: 60 frames,.* (\\d+) frames drawn"))) << log;
        const int drawn = std::stoi(m[1]);
        EXPECT_LE(drawn, c.most);
        EXPECT_GE(drawn, c.least);
    }
}
