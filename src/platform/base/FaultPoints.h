#pragma once
#include <string_view>

namespace eng {

// Test hooks that make a chosen moment fail, read once from the environment variable
// ENG_FAULT_POINTS: a comma-separated list of `kill=POINT[#N]` (the process sends itself
// SIGKILL at the Nth time POINT is reached, default the first) and `fail=POINT[#N][xCOUNT]`
// (from the Nth time on, COUNT times, default 1, Fail(POINT) answers true). Without the
// variable nothing is ever killed or failed. The file layer reaches "before-rename/<name>" and
// "after-rename/<name>" around an atomic write's rename and asks Fail("write/<name>") (a full
// disk) before writing.
class FaultPoints {
public:
    static void Reach(std::string_view point);
    static bool Fail(std::string_view point);
    // Reads the variable again (tests set it while running).
    static void Reload();
};

} // namespace eng
