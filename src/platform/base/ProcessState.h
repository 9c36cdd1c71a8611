#pragma once

namespace eng {

// Process-wide service state (settings, recorded calls, listeners) that each new runtime starts
// from clean. A service registers its reset from its own .cpp, so the frame loop needs to know
// none of them; the runtime calls ResetAll once when it is made.
class ProcessState {
public:
    using ResetFunction = void (*)();
    // Returns true, so that a file-scope constant can register at static initialisation.
    static bool Register(const char* name, ResetFunction reset);
    static void ResetAll();
};

} // namespace eng
