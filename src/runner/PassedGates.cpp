/*
 * Keeps no state of its own: the three methods work directly on the passedGates vector of the
 * shared RunStats.
 */
#include "runner/PassedGates.h"

namespace {
std::vector<PassedGates::Gate>& Passed() { return Vantorix::Data::RunStats::Get().passedGates; }
} // namespace

const std::vector<PassedGates::Gate>& PassedGates::List() { return Passed(); }
void PassedGates::Record(const std::string& type, float value) { Passed().push_back({type, value}); }
void PassedGates::Clear() { Passed().clear(); }
