#pragma once
#include <string>

namespace eng {

// A program of a vertex and a fragment shader, each `header` then its source; 0 with why in
// `error` (`what` names the program) when either does not compile or they do not link.
unsigned BuildGlProgram(const char* header, const char* vertex, const char* fragment, const std::string& what, std::string* error);

} // namespace eng
