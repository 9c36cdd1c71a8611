#pragma once
// The GL entry points: epoxy's loader on the desktop (OpenGL 3.3 core), the browser's WebGL2
// (OpenGL ES 3.0) there. GLSL sources start with kGlslVersion.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define ENG_GLSL_VERSION "#version 300 es\nprecision highp float;\nprecision highp int;\n"
#else
#include <epoxy/gl.h>
#define ENG_GLSL_VERSION "#version 330 core\n"
#endif
