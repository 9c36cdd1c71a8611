#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

// Writes one JSON line per raised game event: {"frame":…,"time":…,"event":…,"params":…}.
// Off until opened; the same run gives the same file byte for byte.
class EventTrace {
public:
    static bool Open(const std::string& path, std::string* error = nullptr);
    static void Close();
    static bool IsOpen();
    // `frame` and `time` are the frame count and scaled game time at which the event was raised.
    static void Record(const std::string& eventName, const nlohmann::json& params, long long frame, double time);
    static long long Count();
    // The names of the first events raised, in order, for a run's summary.
    static const std::vector<std::string>& FirstNames();
    static constexpr size_t kFirstNames = 64;
};

} // namespace eng
