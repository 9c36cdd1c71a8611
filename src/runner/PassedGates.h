#pragma once
#include <string>
#include <vector>

#include "data/RunStats.h"

// The gates passed by the character or, after the merge phase, by the exit figure's weapons,
// in order; kept for the run report in the runtime's run statistics. A level's runner starts
// the list afresh.
class PassedGates {
public:
    using Gate = Vantorix::Data::RunStats::PassedGate;
    static const std::vector<Gate>& List();
    static void Record(const std::string& type, float value);
    static void Clear();
};
