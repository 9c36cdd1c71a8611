/*
 * Gives a test its own scratch assets folder, a recorder for log messages and a runtime over that
 * folder. The constructor sets them up in this order and the destructor takes them down in
 * reverse.
 */
#include "support/TestRuntime.h"

#include <atomic>

#include "platform/assets/Resources.h"
#include <unistd.h>

namespace testing_support {

namespace fs = std::filesystem;

TestRuntime::TestRuntime(const std::string& tag) {
    // The process id tells parallel test processes apart and the counter tells instances within
    // one process apart, so equal tags never share a folder.
    static std::atomic<int> counter{0};
    m_Assets =
        (fs::temp_directory_path() / ("game-test-" + std::to_string(::getpid()) + "-" + tag + "-" + std::to_string(counter++))).string();
    fs::create_directories(m_Assets + "/scenes");
    fs::create_directories(m_Assets + "/templates");
    fs::create_directories(m_Assets + "/Resources");
    eng::Log::SetQuiet(true);
    m_LogId = eng::Log::Subscribe([this](const std::string& text, const std::string& stack, eng::LogKind kind) {
        switch (kind) {
        case eng::LogKind::Error: errors.push_back(text); break;
        case eng::LogKind::Warning: warnings.push_back(text); break;
        case eng::LogKind::Exception:
            exceptions.push_back(text);
            stacks.push_back(stack);
            break;
        default: infos.push_back(text); break;
        }
    });
    eng::RuntimeOptions o;
    o.assetsDir = m_Assets;
    m_Runtime = std::make_unique<eng::Runtime>(o);
}

TestRuntime::~TestRuntime() {
    // The runtime goes while the log handler is still subscribed, so messages from its shutdown
    // are recorded too.
    m_Runtime.reset();
    eng::Log::Unsubscribe(m_LogId);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(m_Assets, ec);
}

void TestRuntime::Write(const std::string& rel, const std::string& text) {
    const fs::path p = fs::path(m_Assets) / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
    // New asset files must be seen by the resource index.
    eng::Resources::Rescan();
}

} // namespace testing_support
