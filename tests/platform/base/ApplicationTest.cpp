/*
 * Exercises the process-wide application state: data folder, display values, quit hooks, quit
 * signals and low-memory listeners. All of it is static, so the fixture resets it on both sides of
 * a test, while environment variables, the folder name and signal handlers are put back by the
 * tests themselves. The callback tests also fix what happens when a callback adds, removes or
 * throws during a run, and the answer for additions differs between quit hooks and low-memory
 * listeners.
 */
#include "platform/base/Application.h"
#include "CoreTestSupport.h"

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

using eng::Application;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Application::ResetForTests(); }
    void TearDown() override { Application::ResetForTests(); }
};

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // Copies the old value, since the pointer from getenv may not survive a later setenv. The name
    // is kept only as a pointer, so it must outlive this object; callers pass literals. A null
    // value unsets the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set, which is restored by unsetting it; a
        // variable that was set but empty gets its empty string back.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(ApplicationTest, DataPathFollowsEnvironmentAndIsCreated) {
    coretest::TempDir dir;
    const std::string xdg = (dir / "xdg").string();
    const std::string home = (dir / "home").string();
    struct Case {
        // Null stands for an unset variable.
        const char* xdg;
        std::string expected;
    } cases[] = {
        {xdg.c_str(), xdg + "/some-game"},
        {nullptr, home + "/.local/share/some-game"},
        {"relative/dir", home + "/.local/share/some-game"}, // relative XDG is ignored
    };
    // Saved so that the last lines can put the folder name back for other tests.
    const std::string before = Application::dataFolderName();
    ASSERT_TRUE(Application::SetDataFolderName("some-game"));
    ScopedEnv homeEnv("HOME", home.c_str());
    for (const auto& c : cases) {
        // Lives for one pass only, so each case starts from the surrounding environment, while
        // HOME stays replaced until the test ends.
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg);
        // An empty path returns to the worked-out folder, so the case is resolved under its own
        // environment instead of keeping an earlier path.
        Application::SetPersistentDataPath("");
        EXPECT_EQ(Application::persistentDataPath(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.expected;
    }

    const std::string custom = (dir / "custom" / "deep").string();
    Application::SetPersistentDataPath(custom);
    EXPECT_EQ(Application::persistentDataPath(), custom);
    EXPECT_TRUE(std::filesystem::is_directory(custom));
    // A given path stays when the name changes; a worked-out one follows the new name.
    ASSERT_TRUE(Application::SetDataFolderName("other-game"));
    EXPECT_EQ(Application::persistentDataPath(), custom);
    Application::SetPersistentDataPath("");
    EXPECT_EQ(Application::persistentDataPath(), home + "/.local/share/other-game");
    ASSERT_TRUE(Application::SetDataFolderName("some-game"));
    EXPECT_EQ(Application::persistentDataPath(), home + "/.local/share/some-game");
    Application::SetDataFolderName(before);
    Application::SetPersistentDataPath("");
}

// A name that would leave the data folder or name none is refused with one error; the name stays.
TEST_F(ApplicationTest, DataFolderNameRefusesNamesThatAreNotOneFolder) {
    const std::string before = Application::dataFolderName();
    for (const char* bad : {"", ".", "..", "a/b", "/abs"}) {
        // Created inside the loop so that the count of one error applies to each name separately.
        coretest::LogCapture log;
        EXPECT_FALSE(Application::SetDataFolderName(bad)) << bad;
        ASSERT_EQ(log.Of(eng::LogKind::Error).size(), 1u) << bad;
        EXPECT_EQ(Application::dataFolderName(), before) << bad;
    }
}

TEST_F(ApplicationTest, UnusableDataPathLogsOneError) {
    coretest::TempDir dir;
    { std::ofstream(dir / "file") << "x"; }
    coretest::LogCapture capture;
    ::testing::internal::CaptureStderr();
    // "file" is a regular file, so no folder can be made beneath it. The path is asked for twice
    // below, yet one error is expected in total.
    Application::SetPersistentDataPath((dir / "file" / "sub").string());
    Application::persistentDataPath();
    Application::persistentDataPath();
    ::testing::internal::GetCapturedStderr();
    // Comes before the ASSERT, which leaves the test at once when it fails.
    Application::SetPersistentDataPath("");
    ASSERT_EQ(capture.Of(eng::LogKind::Error).size(), 1u);
    EXPECT_NE(capture.messages[0].text.find((dir / "file" / "sub").string()), std::string::npos);
}

TEST_F(ApplicationTest, DisplayDefaultsAndRefusedValues) {
    EXPECT_EQ(Application::screenWidth(), 1080);
    EXPECT_EQ(Application::screenHeight(), 1920);
    EXPECT_EQ(Application::dpi(), 440.0f);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_STREQ(Application::platformName(), "Linux");
    EXPECT_FALSE(Application::isEditor());

    // Values that differ from the defaults, so the checks below can tell keeping the last good
    // value from falling back to a default.
    Application::SetScreenWidth(720);
    Application::SetScreenHeight(1280);
    Application::SetDpi(320.0f);
    coretest::LogCapture capture;
    ::testing::internal::CaptureStderr();
    Application::SetScreenWidth(0);
    Application::SetScreenHeight(-5);
    // NaN makes every ordered comparison false, so a check such as "value <= 0" would let it
    // through.
    Application::SetDpi(NAN);
    Application::SetDpi(INFINITY);
    Application::SetDpi(-1.0f);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(capture.Of(eng::LogKind::Error).size(), 5u);
    EXPECT_EQ(Application::screenWidth(), 720);
    EXPECT_EQ(Application::screenHeight(), 1280);
    EXPECT_EQ(Application::dpi(), 320.0f);
    EXPECT_NE(capture.messages[0].text.find("SetScreenWidth"), std::string::npos);
}

TEST_F(ApplicationTest, QuitHooksRunOnceInOrder) {
    std::vector<int> order;
    Application::AddQuitHook([&] { order.push_back(1); });
    const int removed = Application::AddQuitHook([&] { order.push_back(99); });
    Application::AddQuitHook([&] { order.push_back(2); });
    Application::RemoveQuitHook(removed);
    Application::RunQuitHooks();
    // The first run uses the hooks up; otherwise order would be 1, 2, 1, 2.
    Application::RunQuitHooks();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(ApplicationTest, QuitHooksMayAddAndRemoveHooksWhileRunning) {
    std::vector<std::string> order;
    // Captured by reference because the id exists only once the third hook is added; the first
    // hook reads it when it runs.
    int later = 0;
    Application::AddQuitHook([&] {
        order.push_back("first");
        Application::RemoveQuitHook(later);
        // A hook added during a run still runs in that same run, after those already waiting,
        // which is why "added" comes last.
        Application::AddQuitHook([&] { order.push_back("added"); });
    });
    Application::AddQuitHook([&] {
        order.push_back("second");
        // The exception must be logged and must not stop the hooks after it.
        throw std::runtime_error("save failed");
    });
    later = Application::AddQuitHook([&] { order.push_back("removed"); });
    Application::AddQuitHook([&] { order.push_back("last"); });

    coretest::LogCapture capture;
    ::testing::internal::CaptureStderr();
    Application::RunQuitHooks();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "last", "added"}));
    ASSERT_EQ(capture.Of(eng::LogKind::Exception).size(), 1u);
    EXPECT_NE(capture.messages[0].text.find("save failed"), std::string::npos);
}

TEST_F(ApplicationTest, QuitRequestAndSignalsAreClearedByReset) {
    EXPECT_FALSE(Application::IsQuitRequested());
    Application::RequestQuit();
    EXPECT_TRUE(Application::IsQuitRequested());
    Application::ResetForTests();
    EXPECT_FALSE(Application::IsQuitRequested());

    Application::InstallSignalHandlers();
    for (int sig : {SIGTERM, SIGINT}) {
        // raise returns only after the handler has run, so the flag can be checked at once. The
        // handlers must survive ResetForTests, or the second signal would end the test process.
        std::raise(sig);
        EXPECT_TRUE(Application::IsQuitRequested()) << sig;
        Application::ResetForTests();
        EXPECT_FALSE(Application::IsQuitRequested());
    }
    // Restores the default actions, so that Ctrl-C can stop the test program again.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

TEST_F(ApplicationTest, LowMemoryListenersSeeChangesFromNextNotification) {
    std::vector<std::string> heard;
    int second = 0;
    Application::AddLowMemoryListener([&] {
        heard.push_back("first");
        // The second listener is removed before its turn, so it is never heard, even in the round
        // already under way.
        Application::RemoveLowMemoryListener(second);
        // Unlike a quit hook added during a run, this one waits for the next notification.
        Application::AddLowMemoryListener([&] { heard.push_back("new"); });
    });
    second = Application::AddLowMemoryListener([&] { heard.push_back("second"); });
    // Throws between two others to show that "self" is still reached.
    Application::AddLowMemoryListener([&] { throw std::runtime_error("oops"); });
    int self = 0;
    self = Application::AddLowMemoryListener([&] {
        heard.push_back("self");
        // A listener may remove itself while it is being called; it is heard in the first round
        // and not in the second.
        Application::RemoveLowMemoryListener(self);
    });

    ::testing::internal::CaptureStderr();
    Application::NotifyLowMemory();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "self"}));
    heard.clear();
    Application::NotifyLowMemory();
    ::testing::internal::GetCapturedStderr();
    // The first listener adds one more each time; only the earlier one is heard now.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "new"}));
}

} // namespace
