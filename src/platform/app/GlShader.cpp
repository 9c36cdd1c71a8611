#include "platform/app/GlShader.h"

#include "platform/app/GlApi.h"

namespace eng {

unsigned CompileGlShader(unsigned type, const char* header, const char* source, std::string* error) {
    const unsigned s = glCreateShader(type);
    const char* parts[2] = {header, source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace eng
