#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/scene/Runtime.h"

namespace testing_support {

// A runtime over a scratch assets folder that tests fill with small files.
class TestRuntime {
public:
    explicit TestRuntime(const std::string& tag = "test");
    ~TestRuntime();

    eng::Runtime& rt() { return *m_Runtime; }
    const std::string& assets() const { return m_Assets; }
    void Write(const std::string& relPath, const std::string& text);
    void Frames(int n, float dt = 1.0f / 60.0f) { m_Runtime->RunFrames(n, dt); }

    // Messages logged since construction, by kind.
    std::vector<std::string> errors, warnings, exceptions, infos;
    std::vector<std::string> stacks;

private:
    std::string m_Assets;
    int m_LogId = 0;
    std::unique_ptr<eng::Runtime> m_Runtime;
};

} // namespace testing_support
