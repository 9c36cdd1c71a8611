/*
 * Builds one JSON record per game event, keeps the latest ones in memory and appends each as a
 * line to a file. Report checks its input, stamps the time through Now, stores the record, then
 * opens, writes and closes the file, so no descriptor stays open between events. The output path,
 * clock, records and warned paths live in one shared state that ResetForTests clears. File trouble
 * ends in WarnOnce and does not reach the caller.
 */
#include "platform/base/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "platform/base/BoundedRecord.h"

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/ProcessState.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

namespace eng {

namespace {

struct AnalyticsState {
    std::string outputFile;
    std::function<double()> clock;
    std::vector<nlohmann::json> reports;
    std::set<std::string> warnedPaths;
};

AnalyticsState& State() {
    static auto* state = new AnalyticsState; // never destroyed, see ObjectTable
    return *state;
}

// A clock that throws leaves null in the time field, as does one that returns NaN or a value out
// of range; the event is still recorded.
nlohmann::json Now() {
    AnalyticsState& state = State();
    if (!state.clock) {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    double ms = 0.0;
    try {
        ms = state.clock();
    } catch (...) {
        return nullptr;
    }
    // A clock gone wrong gives null rather than an out-of-range conversion.
    if (!std::isfinite(ms) || std::fabs(ms) > 9.0e15) return nullptr;
    return static_cast<std::int64_t>(std::llround(ms));
}

void WarnOnce(const std::string& path, const std::string& reason) {
    // insert gives false for a path already in the set, so later failures there stay quiet even
    // when the reason differs.
    if (!State().warnedPaths.insert(path).second) return;
    Log::Warning("Analytics: cannot write '" + path + "': " + reason);
}

} // namespace

void Analytics::SetOutputFile(const std::string& path) { State().outputFile = path; }

std::string Analytics::OutputFile() {
    const AnalyticsState& state = State();
    if (!state.outputFile.empty()) return state.outputFile;
    // Asking for the data path also tries to create its folder. A path given to SetOutputFile gets
    // no such help, and open does not create folders.
    return Application::persistentDataPath() + "/analytics.jsonl";
}

void Analytics::SetClock(std::function<double()> clock) { State().clock = std::move(clock); }

void Analytics::Report(const std::string& eventName, nlohmann::json params) {
    if (eventName.empty()) {
        Log::Error("Analytics::Report: the event name is empty");
        return;
    }
    if (params.is_null()) params = nlohmann::json::object();
    if (!params.is_object()) {
        Log::Error("Analytics::Report('" + eventName + "'): params must be a JSON object, got " + params.type_name());
        return;
    }
    nlohmann::json record = {{"event", eventName}, {"params", std::move(params)}, {"time", Now()}};
    // Bad UTF-8 in a name or value is replaced rather than thrown over.
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // Kept before the file is touched, so an event whose write fails still shows in Reports(). The
    // line had to be built first, as the record is moved away here.
    PushBounded(State().reports, std::move(record), kReportsKept);

    const std::string path = OutputFile();
    // O_NONBLOCK and the type check: a FIFO in the file's place must not hold the game.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        WarnOnce(path, std::strerror(errno));
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        WarnOnce(path, "is not a regular file");
        return;
    }
    std::string_view rest(line);
    bool written = true;
    while (!rest.empty()) {
        // write may take only part of the line, so the loop sends what is left; a call interrupted
        // by a signal is simply repeated.
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            written = false;
            break;
        }
        rest.remove_prefix(static_cast<size_t>(n));
    }
    // Read before close, which may overwrite errno.
    const int code = written ? 0 : errno;
    if (::close(fd) != 0 || !written) WarnOnce(path, code ? std::strerror(code) : "write failed");
}

void Analytics::LevelStarted(int levelNumber) { Report("level_started", {{"level", levelNumber}}); }

const std::vector<nlohmann::json>& Analytics::Reports() { return State().reports; }

void Analytics::ResetForTests() {
    AnalyticsState& state = State();
    state.outputFile.clear();
    state.clock = nullptr;
    state.reports.clear();
    state.warnedPaths.clear();
}

namespace {
[[maybe_unused]] const bool kReset = ProcessState::Register("analytics", &Analytics::ResetForTests);
} // namespace

} // namespace eng
