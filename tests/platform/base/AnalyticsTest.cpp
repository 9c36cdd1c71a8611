/*
 * Checks that each accepted analytics event ends up both in an in-memory record and as one JSON
 * line in a file. The fixture points the persistent data path at a temporary folder and replaces
 * the clock with a number the test controls, so the expected file text can be spelled out exactly.
 * The tests then cover the trimmed record, the real clock, clocks that fail, files that cannot be
 * opened, refused events and text that is not valid UTF-8.
 */
#include "platform/base/Analytics.h"
#include "CoreTestSupport.h"
#include "platform/base/Application.h"
#include "platform/base/Files.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>

using eng::Analytics;
using nlohmann::json;

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Analytics keeps static state that outlives a fixture, so it is reset before the test's
        // own path and clock go in.
        Analytics::ResetForTests();
        eng::Application::SetPersistentDataPath(dir.path().string());
        // The lambda holds this, so it must not be called once the fixture is gone; tests move
        // time by changing now.
        Analytics::SetClock([this] { return now; });
    }
    void TearDown() override {
        Analytics::ResetForTests();
        eng::Application::SetPersistentDataPath("");
    }
    std::string Read(const std::filesystem::path& path) {
        std::string text;
        EXPECT_TRUE(eng::Files::ReadText(path, text)) << path;
        return text;
    }

    coretest::TempDir dir;
    // Whole milliseconds of this size are exact in a double, so the time can be written as an
    // integer.
    double now = 1700000000123.0;
};

TEST_F(AnalyticsTest, AppendsOneCompactLinePerEventToDefaultFile) {
    Analytics::LevelStarted(3);
    now += 250;
    // The keys come back sorted (cells, name, tier) because the JSON object orders them, not in
    // the order given here. The time is 1700000000123 + 250 = 1700000000373.
    Analytics::Report("merge", {{"tier", 2}, {"cells", json::array({1, 4})}, {"name", "sword"}});
    now += 1;
    // Null params are accepted and written as an empty object.
    Analytics::Report("app_opened", nullptr);

    EXPECT_EQ(Analytics::OutputFile(), (dir / "analytics.jsonl").string());
    EXPECT_EQ(Read(dir / "analytics.jsonl"), "{\"event\":\"level_started\",\"params\":{\"level\":3},\"time\":1700000000123}\n"
                                             "{\"event\":\"merge\",\"params\":{\"cells\":[1,4],\"name\":\"sword\",\"tier\":2},"
                                             "\"time\":1700000000373}\n"
                                             "{\"event\":\"app_opened\",\"params\":{},\"time\":1700000000374}\n");
    ASSERT_EQ(Analytics::Reports().size(), 3u);
    EXPECT_EQ(Analytics::Reports()[0]["params"]["level"], 3);
}

TEST_F(AnalyticsTest, TheRecordKeepsTheLatestWhileTheFileKeepsAll) {
    // Enough events to force trimming more than once: if kReportsKept were 10, this would be 53
    // events, with 10 to 20 records left and 53 lines in the file.
    const int levels = 5 * static_cast<int>(Analytics::kReportsKept) + 3;
    for (int i = 1; i <= levels; ++i) Analytics::LevelStarted(i);
    EXPECT_LE(Analytics::Reports().size(), 2 * Analytics::kReportsKept);
    EXPECT_GE(Analytics::Reports().size(), Analytics::kReportsKept);
    EXPECT_EQ(Analytics::Reports().back()["params"]["level"], levels);
    const std::string text = Read(dir / "analytics.jsonl");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), levels);
}

TEST_F(AnalyticsTest, SystemClockGivesCurrentUnixMilliseconds) {
    Analytics::SetClock(nullptr);
    // Taken before the event, so it is a lower bound; the upper bound leaves a minute for a slow
    // machine.
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    Analytics::LevelStarted(1);
    const json& time = Analytics::Reports().back()["time"];
    ASSERT_TRUE(time.is_number_integer());
    EXPECT_GE(time.get<std::int64_t>(), before);
    EXPECT_LT(time.get<std::int64_t>(), before + 60000);
}

TEST_F(AnalyticsTest, BrokenClockGivesNullTime) {
    // 1e300 is finite but far beyond a 64-bit integer, so testing for finiteness alone would not
    // catch it.
    for (double bad : {double(NAN), double(INFINITY), 1e300}) {
        Analytics::SetClock([bad] { return bad; });
        Analytics::LevelStarted(1);
        EXPECT_TRUE(Analytics::Reports().back()["time"].is_null()) << bad;
    }
    Analytics::SetClock([]() -> double { throw std::runtime_error("no clock"); });
    EXPECT_NO_THROW(Analytics::LevelStarted(1));
    EXPECT_TRUE(Analytics::Reports().back()["time"].is_null());
}

TEST_F(AnalyticsTest, FailedWriteWarnsOncePerPathAndKeepsRecord) {
    coretest::LogCapture capture;
    ::testing::internal::CaptureStderr();
    // The folder "missing" is never created, so each write fails. Two events go to the first path
    // and one to the second: three records but only two warnings.
    const auto first = (dir / "missing" / "a.jsonl").string();
    const auto second = (dir / "missing" / "b.jsonl").string();
    Analytics::SetOutputFile(first);
    Analytics::LevelStarted(1);
    Analytics::LevelStarted(2);
    Analytics::SetOutputFile(second);
    Analytics::LevelStarted(3);
    ::testing::internal::GetCapturedStderr();

    const auto warnings = capture.Of(eng::LogKind::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].text.find(first), std::string::npos) << warnings[0].text;
    EXPECT_NE(warnings[0].text.find("No such file"), std::string::npos) << warnings[0].text;
    EXPECT_NE(warnings[1].text.find(second), std::string::npos) << warnings[1].text;
    EXPECT_EQ(Analytics::Reports().size(), 3u);
}

TEST_F(AnalyticsTest, BadEventsAreRefusedWithAnError) {
    coretest::LogCapture capture;
    ::testing::internal::CaptureStderr();
    Analytics::Report("", json::object());
    Analytics::Report("score", json::array({1, 2}));
    Analytics::Report("score", 5);
    ::testing::internal::GetCapturedStderr();
    const auto errors = capture.Of(eng::LogKind::Error);
    ASSERT_EQ(errors.size(), 3u);
    // Errors arrive in call order, so index 1 belongs to the array.
    EXPECT_NE(errors[1].text.find("'score'"), std::string::npos) << errors[1].text;
    EXPECT_NE(errors[1].text.find("array"), std::string::npos) << errors[1].text;
    EXPECT_TRUE(Analytics::Reports().empty());
    EXPECT_FALSE(eng::Files::Exists(dir / "analytics.jsonl"));
}

TEST_F(AnalyticsTest, InvalidUtf8IsWrittenWithoutThrowing) {
    // The byte ff never occurs in UTF-8, and c3 starts a two-byte sequence that is cut short here.
    // The JSON library's default dump throws on both.
    EXPECT_NO_THROW(Analytics::Report("name\xff", {{"player", "bad\xc3"}}));
    std::string text = Read(dir / "analytics.jsonl");
    ASSERT_FALSE(text.empty());
    // Drops the line's newline; the ASSERT above matters because pop_back on an empty string is
    // undefined.
    text.pop_back();
    json parsed;
    EXPECT_NO_THROW(parsed = json::parse(text));
}

} // namespace
