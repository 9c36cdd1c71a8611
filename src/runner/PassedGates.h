#pragma once
#include <string>
#include <vector>

// The gates passed by the character or, after the merge phase, by the exit figure's weapons,
// in order; kept for the run report. A level's runner starts the list afresh.
class PassedGates {
public:
    struct Gate {
        std::string type;
        float value = 0;
    };
    static const std::vector<Gate>& List();
    static void Record(const std::string& type, float value);
    static void Clear();
};
