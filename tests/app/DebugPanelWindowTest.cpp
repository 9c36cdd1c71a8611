// The debug panel in a real window under a virtual X server: the backquote key opens it when the
// tuning switches the debug console on, and only then.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Single quotes keep spaces and shell characters in a path literal; the text itself must contain
// no single quote.
std::string Shell(const std::string& s) { return "'" + s + "'"; }

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct PanelWindow : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() /
              ("game-panel-test-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by an earlier run may be in the way.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The backquote pressed a second into the run, the picture taken after it.
        std::ofstream(dir / "keys.json") << R"({"events": [{"time": 1.0, "type": "key", "key": "BackQuote", "action": "press"}]})";
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload does not throw, so a failed clean-up does not fail the test.
        fs::remove_all(dir, ec);
    }
    // The shipped content with the debug console switched on or off.
    std::string Assets(bool console) {
        const fs::path assets = dir / "assets";
        // Works on a copy, so the shipped tuning file is never changed.
        fs::copy(GAME_ASSETS_DIR, assets, fs::copy_options::recursive);
        const fs::path tuning = assets / "Resources/Programming/Assets/RemoteVariables.asset.json";
        // The ordered type keeps the keys in file order, so the rewritten file differs in the
        // switch and in formatting only.
        nlohmann::ordered_json doc = nlohmann::ordered_json::parse(ReadAll(tuning));
        doc["fields"]["m_Parameters"]["m_DebugConsole"] = console;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the game starts.
        std::ofstream(tuning) << doc.dump(2);
        return assets.string();
    }
    std::string Run(const std::string& assets) {
        // xvfb-run -a picks a free display number, so parallel tests do not collide. The
        // screenshot at 1.5 seconds leaves half a second after the key press at 1.0 for the panel
        // to open.
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 720x1280x24' " +
                                Shell(GAME_EXECUTABLE) + " --assets-dir " + Shell(assets) + " --data-dir " +
                                Shell((dir / "data").string()) + " --input-script " + Shell((dir / "keys.json").string()) + " --log " +
                                Shell((dir / "log.txt").string()) + " --screenshot " + Shell((dir / "shot.png").string()) +
                                " --at-seconds 1.5 --quiet > " + Shell((dir / "out.txt").string()) + " 2>&1";
        // An EXPECT rather than an ASSERT, as ASSERT cannot be used in a function that returns a
        // value; the log is returned even after a failed run.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadAll(dir / "out.txt");
        return ReadAll(dir / "log.txt");
    }
};

TEST_F(PanelWindow, WithTheDebugConsoleTheKeyOpensThePanelWithTheGameSettings) {
    const std::string log = Run(Assets(true));
    const size_t open = log.find("Debug panel open:");
    ASSERT_NE(open, std::string::npos) << log;
    // Cuts out that one line, so the names below cannot match elsewhere in the log. If no newline
    // follows, the huge count simply takes the rest.
    const std::string line = log.substr(open, log.find('\n', open) - open);
    EXPECT_NE(line.find("[Game Settings] CurrentLevel CoinAmount"), std::string::npos) << line;
    EXPECT_NE(line.find("[Game Settings actions] LoadLevel ResetPlayerData SavePlayerData"), std::string::npos) << line;
    // These rows may stand anywhere in the line, unlike the two groups above, whose order is
    // checked.
    for (const char* row : {"LightColor", "FogActive", "VeticalFogActive", "SkyBoxSaturation"})
        EXPECT_NE(line.find(row), std::string::npos) << row;
}

TEST_F(PanelWindow, WithoutTheDebugConsoleTheKeyOpensNothing) {
    const std::string log = Run(Assets(false));
    EXPECT_EQ(log.find("Debug panel open"), std::string::npos) << log;
    // The picture is due after the key press, so its presence shows that the missing log line is
    // not just a run that ended early.
    EXPECT_TRUE(fs::exists(dir / "shot.png")) << "the run itself went on";
}

} // namespace
