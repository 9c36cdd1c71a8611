#pragma once
#include <cstddef>
#include <string>

#include "platform/base/Color.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace Vantorix::Core {

// Tagged log lines "[tag] message" to the platform log. The logger listens to that log and
// mirrors the tagged lines and uncaught exceptions into an optional on-screen text (warnings
// and errors optionally coloured). The text keeps
// the latest kTextLinesKept lines: a long session logs every save, and an ever longer text
// would be copied at each line.
class Logger : public eng::Component {
public:
    eng::Ref<eng::Text> logText;
    bool enableTextColor = false;
    eng::Color warningColor{1, 1, 1, 1};
    eng::Color errorColor{1, 1, 1, 1};

    template <class V>
    void Fields(V& v) {
        v("logText", logText);
        v("enableTextColor", enableTextColor);
        v("warningColor", warningColor);
        v("errorColor", errorColor);
    }

    static constexpr size_t kTextLinesKept = 200;

    static Logger* Instance();

    static void Log(const std::string& tag, const std::string& message);
    static void LogWarning(const std::string& tag, const std::string& message);
    static void LogError(const std::string& tag, const std::string& message);

    ~Logger() override;
    void OnCreate() override;
    void OnDestroy() override;

    void Initialize();
    void AddLogToText(const std::string& log);
    void AddWarningLogToText(std::string log);
    void AddErrorLogToText(std::string log);
    static std::string AddColorTags(const std::string& text, const eng::Color& color);
    void PlatformLogCallback(const std::string& condition, std::string stackTrace, eng::LogKind logType);

private:
    static void Write(eng::LogKind kind, const std::string& tag, const std::string& message);
    static std::string Line(const std::string& tag, const std::string& message) { return "[" + tag + "] " + message; }
    static inline eng::Ref<Logger> instance;
    int _subscription = 0;
    void Mirror(eng::LogKind kind, const std::string& line);
    // The tagged line being written to the platform log, so that the mirror knows it for ours.
    struct Writing {
        const std::string* line;
        bool mirrored;
    };
    static inline Writing* s_Writing = nullptr;
};

} // namespace Vantorix::Core
