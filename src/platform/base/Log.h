#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogKind { Info, Warning, Error, Assert, Exception };

const char* LogKindName(LogKind kind);

// The platform log. Every message goes to stderr (warnings and worse) or stdout (info, unless
// quiet), to the log file when one is open, and to every subscriber.
class Log {
public:
    // condition, stack trace, kind
    using Listener = std::function<void(const std::string&, const std::string&, LogKind)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Exception(std::string_view text, std::string_view stackTrace);
    static void Write(LogKind kind, std::string_view text, std::string_view stackTrace = {});

    // Returns an id for Unsubscribe. Listeners may subscribe or unsubscribe while a message is
    // being delivered; that takes effect from the next message.
    static int Subscribe(Listener listener);
    static void Unsubscribe(int id);

    // Opens (truncates) a log file that receives every message; returns false with a reason.
    static bool OpenFile(const std::string& path, std::string* error = nullptr);
    static void CloseFile();
    // When quiet, info messages are not echoed to stdout (they still reach file and listeners).
    static void SetQuiet(bool quiet);
    // Off: warnings and worse are not echoed to stderr either, for a tool that tells them itself
    // through a subscription.
    static void SetEchoProblems(bool echo);

    // Counts since start, handy for tests and the run summary.
    static int Count(LogKind kind);
    static void ResetCounts();
};

} // namespace eng
