#include "core/Logger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/scene/Find.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Core {

ENG_REGISTER_TYPE(Logger, "Logger", "Vantorix.Core.Logger");

Logger* Logger::Instance() {
    // Allows logging before the component's OnCreate has run: the search finds it and initializes
    // it early. While none exists, each call searches again.
    if (!instance.get()) {
        instance = eng::Ref<Logger>(eng::FindObjectOfType<Logger>());
        if (Logger* l = instance.get()) l->Initialize();
    }
    return instance.get();
}

void Logger::OnCreate() {
    Logger* current = instance.get();
    if (!current) {
        instance = eng::Ref<Logger>(this);
        Initialize();
    } else if (current != this) {
        // The extra Logger only warns: it does not replace the current one and is not subscribed
        // here.
        eng::Log::Warning("[Logger] There is more than one Logger in the scene.");
    }
}

Logger::~Logger() {
    // The subscribed callback captures this, so it must not outlive the object. OnDestroy zeroes
    // the id after unsubscribing, which keeps this from doing it twice.
    if (_subscription) eng::Log::Unsubscribe(_subscription);
}

void Logger::OnDestroy() {
    if (_subscription) eng::Log::Unsubscribe(_subscription);
    _subscription = 0;
}

void Logger::Initialize() {
    // Found by a search and then created: subscribe once only.
    if (_subscription) return;
    _subscription =
        eng::Log::Subscribe([this](const std::string& c, const std::string& s, eng::LogKind k) { PlatformLogCallback(c, s, k); });
}

void Logger::Write(eng::LogKind kind, const std::string& tag, const std::string& message) {
    const std::string line = Line(tag, message);
    Logger* logger = Instance(); // one still to be found in the scene subscribes now, in time for this line
    Writing* outer = s_Writing;
    Writing mine{&line, false};
    s_Writing = &mine;
    eng::Log::Write(kind, line);
    s_Writing = outer;
    // The platform log keeps a line written while it delivers another from its listeners.
    if (!mine.mirrored && logger) logger->Mirror(kind, line);
}

void Logger::Mirror(eng::LogKind kind, const std::string& line) {
    if (kind == eng::LogKind::Warning) AddWarningLogToText(line);
    else if (kind == eng::LogKind::Error) AddErrorLogToText(line);
    else AddLogToText(line);
}

void Logger::Log(const std::string& tag, const std::string& message) { Write(eng::LogKind::Info, tag, message); }
void Logger::LogWarning(const std::string& tag, const std::string& message) { Write(eng::LogKind::Warning, tag, message); }
void Logger::LogError(const std::string& tag, const std::string& message) { Write(eng::LogKind::Error, tag, message); }

void Logger::AddLogToText(const std::string& log) {
    eng::Text* t = logText.get();
    if (!t) return;
    std::string text = t->text() + "\n" + log;
    // Drop the oldest lines: cut at the line break that starts the kept ones.
    size_t breaks = 0;
    // Walks back from the end, one line break at a time. Each entry is added with a leading break,
    // so with 201 single-line entries the 200th break from the end starts the second entry, and
    // the first is erased. An entry spanning several lines counts once per line. The loop ends at
    // position 0, before at - 1 could wrap around.
    for (size_t at = text.size(); at > 0;) {
        at = text.rfind('\n', at - 1);
        if (at == std::string::npos) break;
        if (++breaks == kTextLinesKept) {
            text.erase(0, at);
            break;
        }
    }
    t->text(std::move(text));
}

void Logger::AddWarningLogToText(std::string log) {
    if (!logText.get()) return;
    if (enableTextColor) log = AddColorTags(log, warningColor);
    AddLogToText(log);
}

void Logger::AddErrorLogToText(std::string log) {
    if (enableTextColor) log = AddColorTags(log, errorColor);
    AddLogToText(log);
}

std::string Logger::AddColorTags(const std::string& text, const eng::Color& color) {
    auto channel = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b), channel(color.a));
    return "<color=#" + std::string(hex) + ">" + text + "</color>";
}

void Logger::PlatformLogCallback(const std::string& condition, std::string stackTrace, eng::LogKind logType) {
    // Only the registered logger mirrors, so that a second one does not double the lines.
    if (instance.get() != this) return;
    // Tagged lines come here on their way through the platform log like everything else; of
    // the rest only exceptions are shown.
    if (s_Writing && !s_Writing->mirrored && *s_Writing->line == condition) {
        s_Writing->mirrored = true;
        Mirror(logType, condition);
        return;
    }
    if (logType != eng::LogKind::Exception) return;
    if (!stackTrace.empty()) stackTrace.pop_back();
    AddErrorLogToText(condition + "\n" + stackTrace);
}

} // namespace Vantorix::Core
