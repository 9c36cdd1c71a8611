/*
 * Turns GLSL text into a linked program, compiling both stages with the same header in front; when
 * a stage or the link fails, the shaders and program made so far are deleted and the result is 0.
 */
#include "platform/app/GlShader.h"

#include "platform/app/GlApi.h"

namespace eng {

namespace {
// A shader from `header` then `source`; 0 with the compiler's log in `error` when it does not compile.
unsigned CompileGlShader(unsigned type, const char* header, const char* source, std::string* error) {
    const unsigned s = glCreateShader(type);
    // GLSL wants #version ahead of any other code, so the header that carries it must be the first
    // part.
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
} // namespace

unsigned BuildGlProgram(const char* header, const char* vertex, const char* fragment, const std::string& what, std::string* error) {
    const unsigned vs = CompileGlShader(GL_VERTEX_SHADER, header, vertex, error);
    // Skipped when the vertex shader failed, so `error` keeps that shader's log.
    const unsigned fs = vs ? CompileGlShader(GL_FRAGMENT_SHADER, header, fragment, error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    const unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps attached shaders until their program is deleted, so they can be given up here.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(program);
        if (error) *error = what + " does not link";
        return 0;
    }
    return program;
}

} // namespace eng
