/*
 * Each message is formatted once, then counted and written to the console and the open log file
 * under one mutex, and last handed to the subscribers with the mutex released. The short entry
 * points all lead into Write. Counts, settings, listeners and the file handle live in one shared
 * state, and each method that touches it takes the same lock.
 */
#include "platform/base/Log.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace eng {

namespace {

// Must equal the number of LogKind values: it sizes the counts and bounds KindIndex. With a sixth
// kind and this still at 5, the new kind would be counted as Error.
constexpr std::size_t kKindCount = 5;

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    // Starts at 1 because Subscribe returns 0 when it refuses a listener.
    int nextId = 1;
    std::FILE* file = nullptr;
    bool quiet = false;
    bool echoProblems = true;
    std::array<int, kKindCount> counts{};
};

// Never destroyed, so code that logs from static destructors at exit stays safe.
LogState& State() {
    static LogState* state = new LogState;
    return *state;
}

// Set while listeners run on this thread, so a listener that logs cannot recurse forever.
thread_local bool t_delivering = false;

// A value outside the enum is counted as an Error instead of indexing past the array. A negative
// one turns into a huge unsigned number, so the single comparison catches both ends.
std::size_t KindIndex(LogKind kind) {
    auto index = static_cast<std::size_t>(kind);
    return index < kKindCount ? index : static_cast<std::size_t>(LogKind::Error);
}

// Info text gets no prefix. A Warning "low" with the trace "a\nb\n" becomes "Warning:
// low\na\nb\n", so the result ends in exactly one newline after the trace.
std::string Format(LogKind kind, std::string_view text, std::string_view stackTrace) {
    std::string line;
    if (kind != LogKind::Info) {
        line += LogKindName(kind);
        line += ": ";
    }
    line += text;
    // A trailing newline on the trace would only add an empty line.
    while (!stackTrace.empty() && stackTrace.back() == '\n') stackTrace.remove_suffix(1);
    if (!stackTrace.empty()) {
        line += '\n';
        line += stackTrace;
    }
    line += '\n';
    return line;
}

} // namespace

const char* LogKindName(LogKind kind) {
    switch (kind) {
    case LogKind::Info: return "Info";
    case LogKind::Warning: return "Warning";
    case LogKind::Error: return "Error";
    case LogKind::Assert: return "Assert";
    case LogKind::Exception: return "Exception";
    }
    return "Unknown";
}

void Log::Info(std::string_view text) { Write(LogKind::Info, text); }
void Log::Warning(std::string_view text) { Write(LogKind::Warning, text); }
void Log::Error(std::string_view text) { Write(LogKind::Error, text); }
void Log::Exception(std::string_view text, std::string_view stackTrace) { Write(LogKind::Exception, text, stackTrace); }

void Log::Write(LogKind kind, std::string_view text, std::string_view stackTrace) {
    LogState& state = State();
    // Built before the lock is taken, so other threads do not wait for the formatting.
    const std::string line = Format(kind, text, stackTrace);
    std::vector<std::pair<int, Listener>> snapshot;
    {
        std::lock_guard lock(state.mutex);
        // Counted ahead of the quiet and echo checks, so silencing the console does not change
        // what Count reports.
        ++state.counts[KindIndex(kind)];
        if (kind != LogKind::Info) {
            if (state.echoProblems) std::fputs(line.c_str(), stderr);
            std::fflush(stderr);
        } else if (!state.quiet) {
            std::fputs(line.c_str(), stdout);
            std::fflush(stdout);
        }
        if (state.file) {
            std::fputs(line.c_str(), state.file);
            // Flushed per message, so the line has left the process's buffer even if it crashes
            // right after.
            std::fflush(state.file);
        }
        // A message logged from inside a listener has been counted and written by now, and only
        // its delivery is skipped. The flag is per thread, so other threads still deliver theirs.
        if (t_delivering || state.listeners.empty()) return;
        // The copy keeps every callable alive during delivery, even if a listener unsubscribes
        // itself. A listener removed meanwhile can therefore still get this one message.
        snapshot = state.listeners;
    }

    // Listeners run outside the lock so they may log, subscribe or unsubscribe.
    t_delivering = true;
    // Listeners take std::string references, so the views are copied once here for all of them.
    const std::string textCopy(text);
    const std::string traceCopy(stackTrace);
    for (auto& [id, listener] : snapshot) {
        try {
            listener(textCopy, traceCopy, kind);
        } catch (...) {
            // A broken listener must not take the log down with it.
        }
    }
    // Reached after a throwing listener too, since the loop swallows what it throws.
    t_delivering = false;
}

int Log::Subscribe(Listener listener) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // An empty std::function would throw when called, so it is turned away here and uses up no id.
    if (!listener) return 0;
    const int id = state.nextId++;
    state.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::Unsubscribe(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // An id that is unknown or already removed matches nothing, and the call has no effect.
    std::erase_if(state.listeners, [id](const auto& entry) { return entry.first == id; });
}

bool Log::OpenFile(const std::string& path, std::string* error) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // The old file is closed before the new one is tried, so after a failed open no log file is
    // active.
    if (state.file) {
        std::fclose(state.file);
        state.file = nullptr;
    }
    // Cleared so that an older error is not reported as the reason. The C standard does not
    // require fopen to set errno, hence the "unknown error" text.
    errno = 0;
    state.file = std::fopen(path.c_str(), "w");
    if (!state.file) {
        if (error) {
            *error = "cannot open log file '" + path + "': " + (errno ? std::strerror(errno) : "unknown error");
        }
        return false;
    }
    return true;
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file) {
        std::fclose(state.file);
        state.file = nullptr;
    }
}

void Log::SetQuiet(bool quiet) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.quiet = quiet;
}

void Log::SetEchoProblems(bool echo) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echoProblems = echo;
}

int Log::Count(LogKind kind) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Uses the same index mapping as Write, so an out-of-range kind reads the Error count.
    return state.counts[KindIndex(kind)];
}

void Log::ResetCounts() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.counts.fill(0);
}

} // namespace eng
