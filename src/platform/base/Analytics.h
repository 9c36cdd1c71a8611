#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

// Game events, appended one JSON object per line:
//   {"event":"level_started","params":{"level":3},"time":1700000000000}
// Reporting never throws; a file that cannot be written costs one warning per path.
class Analytics {
public:
    // An empty path means the default, <persistentDataPath>/analytics.jsonl, looked up at the
    // first report so that tests and the game can set the data path first.
    static void SetOutputFile(const std::string& path);
    static std::string OutputFile();

    // Unix time in milliseconds for the "time" field; set a fixed clock for reproducible runs,
    // or an empty function for the system clock.
    static void SetClock(std::function<double()> clock);

    // params must be a JSON object (null counts as empty); the event name must not be empty.
    static void Report(const std::string& eventName, nlohmann::json params = nlohmann::json::object());
    static void LevelStarted(int levelNumber);

    // The latest records reported, as written (the file keeps them all; at most about twice
    // kReportsKept here). Small, as a level reports once: a larger record would go on growing
    // for the first thousand levels of a session.
    static constexpr size_t kReportsKept = 64;
    static const std::vector<nlohmann::json>& Reports();
    // Forgets the records, the clock, the output file and which paths were warned about.
    static void ResetForTests();
};

} // namespace eng
