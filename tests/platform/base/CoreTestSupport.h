/*
 * Shared helpers for these tests: a temporary folder and a log recorder, both tied to the scope of
 * an object.
 */
#pragma once
#include "platform/base/Log.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace coretest {

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    // Two of these in one test get the same path, and the second wipes the first's contents.
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("core_") + (info ? info->test_suite_name() : "x") + "_" + (info ? info->name() : "x");
        for (char& c : name) {
            // Parameterised test names contain slashes, which would otherwise become nested
            // folders.
            if (c == '/') c = '_';
        }
        // The pid keeps two builds running the same test apart.
        name += "_" + std::to_string(::getpid());
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

struct LoggedMessage {
    std::string text;
    std::string stackTrace;
    eng::LogKind kind;
};

// Collects every log message while alive.
class LogCapture {
public:
    LogCapture() {
        // The callback holds this, hence the unsubscribing destructor and the deleted copies.
        id_ = eng::Log::Subscribe([this](const std::string& text, const std::string& trace, eng::LogKind kind) {
            messages.push_back({text, trace, kind});
        });
    }
    ~LogCapture() { eng::Log::Unsubscribe(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LoggedMessage> Of(eng::LogKind kind) const {
        std::vector<LoggedMessage> out;
        for (const auto& m : messages) {
            if (m.kind == kind) out.push_back(m);
        }
        return out;
    }

    // Holds all kinds in arrival order, so index 0 is the first message of any kind.
    std::vector<LoggedMessage> messages;

private:
    int id_ = 0;
};

} // namespace coretest
