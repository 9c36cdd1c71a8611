/*
 * Checks the process-wide log from the outside: what reaches the file, the two console streams and
 * the listeners, and how messages are counted by kind. Counts, the quiet flag, the open file and
 * the listeners are static state shared by the tests, so the fixture resets the first two before a
 * test, then removes listeners and closes the file after it. The tests turn quiet on to keep Info
 * off stdout, and capture stderr where they expect other kinds to print.
 */
#include "platform/base/Log.h"
#include "CoreTestSupport.h"
#include "platform/base/Files.h"

#include <gtest/gtest.h>

using eng::Log;
using eng::LogKind;

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ResetCounts();
        Log::SetQuiet(false);
    }
    void TearDown() override {
        // Ids that a test has already removed are still in this list, so teardown relies on
        // Unsubscribe accepting an id that is gone.
        for (int id : ids) Log::Unsubscribe(id);
        // Runs before the fixture's members are destroyed, so the log no longer holds a file open
        // inside dir when dir goes away.
        Log::CloseFile();
        Log::SetQuiet(false);
    }
    // Listeners here capture test locals by reference, so they are registered through this helper:
    // the kept id lets TearDown remove them before another test logs.
    int Subscribe(Log::Listener listener) {
        ids.push_back(Log::Subscribe(std::move(listener)));
        return ids.back();
    }
    std::string FileText(const std::filesystem::path& path) {
        std::string text;
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning
        // void.
        EXPECT_TRUE(eng::Files::ReadText(path, text));
        return text;
    }

    coretest::TempDir dir;
    std::vector<int> ids;
};

// Info is written bare while the other kinds get a prefix. The trace follows its message
// unprefixed, and since it already ends in a newline no blank line is added.
TEST_F(LogTest, FileGetsEveryMessageWithKindPrefixAndTrace) {
    const auto path = dir / "game.log";
    ASSERT_TRUE(Log::OpenFile(path.string()));
    Log::SetQuiet(true);
    ::testing::internal::CaptureStderr();
    Log::Info("loaded level 3");
    Log::Warning("slow frame");
    Log::Error("missing sprite 'coin'");
    Log::Write(LogKind::Assert, "index in range");
    Log::Exception("out of range", "at Board::Get\nat Merge::Run\n");
    ::testing::internal::GetCapturedStderr();

    // Flushed per message, so the file is complete while still open.
    EXPECT_EQ(FileText(path), "loaded level 3\n"
                              "Warning: slow frame\n"
                              "Error: missing sprite 'coin'\n"
                              "Assert: index in range\n"
                              "Exception: out of range\n"
                              "at Board::Get\n"
                              "at Merge::Run\n");
}

TEST_F(LogTest, OpenFileTruncatesAndReportsFailure) {
    const auto path = dir / "game.log";
    ASSERT_TRUE(eng::Files::WriteText(path, "old run\n"));
    ASSERT_TRUE(Log::OpenFile(path.string()));
    Log::SetQuiet(true);
    Log::Info("new run");
    EXPECT_EQ(FileText(path), "new run\n");

    std::string error;
    // The parent folder does not exist, so the open fails; the error must carry both the path and
    // the system's reason.
    const auto bad = dir / "missing" / "game.log";
    EXPECT_FALSE(Log::OpenFile(bad.string(), &error));
    EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST_F(LogTest, InfoGoesToStdoutUnlessQuietAndTheRestToStderr) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Log::Info("hello");
    Log::Warning("careful");
    Log::SetQuiet(true);
    Log::Info("hidden");
    Log::Error("broken");
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "hello\n");
    EXPECT_EQ(err, "Warning: careful\nError: broken\n");
}

// Quiet hides the two Info lines but still counts them, and an exception raises only its own
// count, leaving Error at 0.
TEST_F(LogTest, CountsEachKindIncludingQuietInfo) {
    Log::SetQuiet(true);
    ::testing::internal::CaptureStderr();
    Log::Info("a");
    Log::Info("b");
    Log::Warning("c");
    Log::Exception("d", "");
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Log::Count(LogKind::Info), 2);
    EXPECT_EQ(Log::Count(LogKind::Warning), 1);
    EXPECT_EQ(Log::Count(LogKind::Error), 0);
    EXPECT_EQ(Log::Count(LogKind::Exception), 1);
    Log::ResetCounts();
    EXPECT_EQ(Log::Count(LogKind::Info), 0);
}

// Listeners receive the raw parts: text without the kind prefix, and the trace exactly as passed,
// with no newline added at its end.
TEST_F(LogTest, ListenerGetsTextTraceAndKind) {
    Log::SetQuiet(true);
    coretest::LogCapture capture;
    ::testing::internal::CaptureStderr();
    Log::Info("plain");
    Log::Exception("boom", "frame 1\nframe 2");
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(capture.messages.size(), 2u);
    EXPECT_EQ(capture.messages[0].text, "plain");
    EXPECT_EQ(capture.messages[0].kind, LogKind::Info);
    EXPECT_EQ(capture.messages[1].text, "boom");
    EXPECT_EQ(capture.messages[1].stackTrace, "frame 1\nframe 2");
    EXPECT_EQ(capture.messages[1].kind, LogKind::Exception);
}

TEST_F(LogTest, SubscribeAndUnsubscribeDuringDeliveryApplyFromNextMessage) {
    Log::SetQuiet(true);
    std::vector<std::string> late, removed;
    // Captured by reference because the listener that uses it is registered before the id is
    // known; no message is logged in between, so the 0 is not used.
    int removedId = 0;
    bool subscribed = false;
    Subscribe([&](const std::string&, const std::string&, LogKind) {
        if (subscribed) return;
        subscribed = true;
        Subscribe([&](const std::string& text, const std::string&, LogKind) { late.push_back(text); });
        Log::Unsubscribe(removedId);
    });
    removedId = Subscribe([&](const std::string& text, const std::string&, LogKind) { removed.push_back(text); });

    // During "first" one listener is added and another removed, yet the removed one still hears it
    // and the new one does not. "second" shows the changed set.
    Log::Info("first");
    Log::Info("second");
    EXPECT_EQ(late, std::vector<std::string>{"second"});
    EXPECT_EQ(removed, std::vector<std::string>{"first"});
}

TEST_F(LogTest, ListenerThatUnsubscribesItselfIsSafe) {
    Log::SetQuiet(true);
    int calls = 0;
    // The lambda needs its own id, which exists only once Subscribe returns, hence the capture by
    // reference.
    int self = 0;
    self = Subscribe([&](const std::string&, const std::string&, LogKind) {
        ++calls;
        Log::Unsubscribe(self);
    });
    Log::Info("one");
    Log::Info("two");
    EXPECT_EQ(calls, 1);
}

TEST_F(LogTest, ThrowingListenerDoesNotStopOthersOrTheLog) {
    const auto path = dir / "game.log";
    ASSERT_TRUE(Log::OpenFile(path.string()));
    Log::SetQuiet(true);
    Subscribe([](const std::string&, const std::string&, LogKind) { throw std::runtime_error("listener bug"); });
    // An int is not a std::exception, so a handler catching only that type would let this one
    // escape from Log::Info.
    Subscribe([](const std::string&, const std::string&, LogKind) { throw 42; });
    coretest::LogCapture capture;

    EXPECT_NO_THROW(Log::Info("first"));
    EXPECT_NO_THROW(Log::Info("second"));
    // Exactly two messages also shows that the listeners' failures are not themselves sent through
    // the log.
    ASSERT_EQ(capture.messages.size(), 2u);
    EXPECT_EQ(capture.messages[1].text, "second");
    EXPECT_EQ(FileText(path), "first\nsecond\n");
}

TEST_F(LogTest, ListenerThatLogsIsWrittenButNotDeliveredAgain) {
    const auto path = dir / "game.log";
    ASSERT_TRUE(Log::OpenFile(path.string()));
    Log::SetQuiet(true);
    std::vector<std::string> heard;
    Subscribe([&](const std::string& text, const std::string&, LogKind) {
        heard.push_back(text);
        // Logging from inside a delivery would recurse without end if the nested message were
        // delivered too. It is only written and counted: two messages plus two echoes give the
        // count of 4.
        Log::Info("echo of " + text);
    });
    Log::Info("a");
    Log::Info("b");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(FileText(path), "a\necho of a\nb\necho of b\n");
    EXPECT_EQ(Log::Count(LogKind::Info), 4);
}

} // namespace
