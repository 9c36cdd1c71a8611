/*
 * Parses the environment's list of fault points on first use, then counts hits as the running code
 * names its points. Reach acts only on kill entries and Fail only on fail entries, so one name can
 * appear in both with separate counts.
 */
#include "platform/base/FaultPoints.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace eng {

namespace {

struct Point {
    bool kill = false;
    std::string name;
    long at = 1;
    long count = 1;
    long hits = 0;
};

struct Points {
    bool loaded = false;
    std::vector<Point> list;
};

Points& State() {
    static auto* points = new Points; // never destroyed: reached from quit hooks too
    return *points;
}

// The whole text must be a positive decimal number; "", "0" and "3a" all give the fallback.
long Number(const std::string& text, long fallback) {
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    return end && *end == '\0' && n > 0 ? n : fallback;
}

void Load() {
    Points& s = State();
    s.loaded = true;
    // Rebuilding the list also starts every hit count from zero again.
    s.list.clear();
    const char* env = std::getenv("ENG_FAULT_POINTS");
    if (!env) return;
    std::string all(env);
    size_t start = 0;
    while (start <= all.size()) {
        size_t comma = all.find(',', start);
        if (comma == std::string::npos) comma = all.size();
        const std::string entry = all.substr(start, comma - start);
        start = comma + 1;
        const size_t eq = entry.find('=');
        if (eq == std::string::npos) continue;
        Point p;
        const std::string action = entry.substr(0, eq);
        if (action != "kill" && action != "fail") continue;
        p.kill = action == "kill";
        std::string rest = entry.substr(eq + 1);
        // The count is cut off before the '#' part because Number rejects trailing text: "a#2x3"
        // gives count 3, then at 2, then name "a". An x without a '#' before it stays in the name.
        if (const size_t x = rest.rfind('x');
            !p.kill && x != std::string::npos && rest.find('#') != std::string::npos && x > rest.find('#')) {
            p.count = Number(rest.substr(x + 1), 1);
            rest = rest.substr(0, x);
        }
        if (const size_t hash = rest.find('#'); hash != std::string::npos) {
            p.at = Number(rest.substr(hash + 1), 1);
            rest = rest.substr(0, hash);
        }
        p.name = rest;
        s.list.push_back(p);
    }
}

Points& Loaded() {
    if (!State().loaded) Load();
    return State();
}

} // namespace

void FaultPoints::Reload() { Load(); }

void FaultPoints::Reach(std::string_view point) {
    for (Point& p : Loaded().list) {
        if (!p.kill || p.name != point) continue;
        if (++p.hits == p.at) ::kill(::getpid(), SIGKILL);
    }
}

bool FaultPoints::Fail(std::string_view point) {
    bool fail = false;
    for (Point& p : Loaded().list) {
        if (p.kill || p.name != point) continue;
        ++p.hits;
        // With at 2 and count 3, hits 2, 3 and 4 fail and hit 5 passes.
        if (p.hits >= p.at && p.hits < p.at + p.count) fail = true;
    }
    return fail;
}

} // namespace eng
