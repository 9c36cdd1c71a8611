/*
 * Support for the data tests: a guard that switches fault points on for one scope, and a fixture
 * that gives each test a scratch runtime with its own userdata folder. SetUp creates that folder
 * before naming it as the persistent data path, then writes the assets that the singletons load.
 * Tests plant and read save files through WriteFile and File, and TearDown clears the path again.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <stdlib.h>

#include <gtest/gtest.h>

#include "platform/base/Application.h"
#include "platform/base/FaultPoints.h"
#include "support/TestRuntime.h"

// Fault points for the length of a test (see eng::FaultPoints).
struct ScopedFaults {
    explicit ScopedFaults(const char* spec) {
        ::setenv("ENG_FAULT_POINTS", spec, 1);
        eng::FaultPoints::Reload();
    }
    ~ScopedFaults() {
        ::unsetenv("ENG_FAULT_POINTS");
        eng::FaultPoints::Reload();
    }
};

// A scratch runtime with the data assets the save and tuning code needs, and its own data folder.
struct DataFixture : ::testing::Test {
    // Being a member, the runtime exists before SetUp asks for its assets folder and is destroyed
    // only after TearDown.
    testing_support::TestRuntime t{"data"};
    std::filesystem::path dataDir;

    void SetUp() override {
        dataDir = std::filesystem::path(t.assets()) / "userdata";
        std::filesystem::create_directories(dataDir);
        eng::Application::SetPersistentDataPath(dataDir.string());
        t.Write("Resources/Programming/Assets/PlayerData.asset.json", R"({"type": "PlayerData"})");
        t.Write("Resources/Programming/Assets/LocalVariables.asset.json", R"({"type": "LocalVariables"})");
        t.Write("Resources/Programming/Assets/RemoteVariables.asset.json", R"({"type": "RemoteVariables", "fields": {
            "m_Parameters": {"m_SavePeriod": 5, "m_StartLoopLevel": 2},
            "m_LevelOrderData": {"m_LevelList": ["A", "B"]},
            "m_IncrementalData": {"m_List": [{"m_Id": "Year", "m_Values": [{"m_Cost": 0, "m_Value": 0}]}]},
            "m_OutPuts": [{"m_Key": "Parameters", "m_OutPut": "{}"}, {"m_Key": "LevelOrder", "m_OutPut": "{\"m_LevelList\": [\"X\"]}"}]}})");
    }
    void TearDown() override { eng::Application::SetPersistentDataPath(""); }

    // A missing file gives an empty string, just as an empty file does, so tests check existence
    // separately.
    std::string File(const std::string& name = "data.json") const {
        std::ifstream in(dataDir / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The temporary stream closes at the end of the statement, so the text can be read back at
    // once.
    void WriteFile(const std::string& text, const std::string& name = "data.json") const { std::ofstream(dataDir / name) << text; }
};
