#pragma once
#include <string>

namespace eng {

// A shader from `header` then `source`; 0 with the compiler's log in `error` when it does not compile.
unsigned CompileGlShader(unsigned type, const char* header, const char* source, std::string* error);

} // namespace eng
