#include "platform/base/EventTrace.h"

#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/base/ProcessState.h"

namespace eng {

namespace {
std::ofstream g_out;
long long g_count = 0;
std::vector<std::string> g_firstNames;
} // namespace

bool EventTrace::Open(const std::string& path, std::string* error) {
    Close();
    g_out.open(path, std::ios::binary | std::ios::trunc);
    if (!g_out) {
        if (error) *error = "cannot write trace file \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    g_count = 0;
    g_firstNames.clear();
    return true;
}

void EventTrace::Close() {
    if (g_out.is_open()) g_out.close();
}

bool EventTrace::IsOpen() { return g_out.is_open(); }

long long EventTrace::Count() { return g_count; }

const std::vector<std::string>& EventTrace::FirstNames() { return g_firstNames; }

void EventTrace::Record(const std::string& eventName, const nlohmann::json& params, long long frame, double time) {
    ++g_count;
    if (g_firstNames.size() < kFirstNames) g_firstNames.push_back(eventName);
    if (!g_out.is_open()) return;
    nlohmann::ordered_json line;
    line["frame"] = frame;
    // Rounded so that the text does not depend on the last bits of a sum of frame times.
    line["time"] = std::round(time * 1e6) / 1e6;
    line["event"] = eventName;
    line["params"] = params;
    g_out << line.dump() << '\n';
    g_out.flush();
}

namespace {
// The trace file is opened by the host before the runtime is made and stays open.
[[maybe_unused]] const bool kReset = ProcessState::Register("event trace", [] {
    g_count = 0;
    g_firstNames.clear();
});
} // namespace

} // namespace eng
