#include "platform/base/ProcessState.h"

#include <vector>

namespace eng {

namespace {
struct Entry {
    const char* name;
    ProcessState::ResetFunction reset;
};
// Filled from static initialisers in any order and never destroyed.
std::vector<Entry>& Entries() {
    static auto* entries = new std::vector<Entry>;
    return *entries;
}
} // namespace

bool ProcessState::Register(const char* name, ResetFunction reset) {
    if (reset) Entries().push_back({name, reset});
    return true;
}

void ProcessState::ResetAll() {
    // A copy: a reset that registers another service does not disturb the walk.
    const std::vector<Entry> entries = Entries();
    for (const Entry& e : entries) e.reset();
}

} // namespace eng
