#include "platform/app/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

namespace eng {

namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;  // per instance: locations 2 to 5
layout(location = 6) in vec4 aColor;  // per instance
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uColor;
uniform int uInstanced;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    mat4 model = uInstanced != 0 ? aModel : uModel;
    vec4 w = model * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(model) * aNormal;
    vColor = uInstanced != 0 ? aColor : uColor;
    gl_Position = uViewProj * w;
}
)";

// Modes: 0 lit, 1 flat colour, 2 blob shadow, 3 round sprite (normal.xy holds the quad coordinates),
// 4 text glyphs (normal.xy holds the coordinates in the font texture), 5 sky (normal holds the colour).
const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform int uMode;
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uLightDir[4];
uniform vec3 uLightColor[4];
uniform int uLightCount;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uMode == 0) {
        vec3 n = normalize(vNormal);
        vec3 light = uAmbient;
        for (int i = 0; i < uLightCount; ++i) light += uLightColor[i] * max(dot(n, -uLightDir[i]), 0.0);
        c.rgb *= light;
    } else if (uMode == 4) {
        c.a *= texture(uTexture, vNormal.xy).a;
        if (c.a <= 0.0) discard;
    } else if (uMode == 5) {
        c = vec4(vNormal, 1.0);
    } else if (uMode == 2 || uMode == 3) {
        float r2 = dot(vNormal.xy, vNormal.xy) * 4.0;
        if (r2 > 1.0) discard;
        c.a *= uMode == 2 ? (1.0 - r2) : (1.0 - r2 * r2);
    }
    if (uFog != 0 && uMode != 5) {
        float d = length(vWorld - uCameraPos);
        float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        c.rgb = mix(c.rgb, uFogColor, f);
    }
    fragColor = c;
}
)";

unsigned Compile(GLenum type, const char* src, std::string* error) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

GlRenderer::~GlRenderer() {
    if (!m_Ready) return;
    glDeleteProgram(m_Program);
    glDeleteBuffers(static_cast<int>(m_MeshVbo.size()), m_MeshVbo.data());
    glDeleteBuffers(static_cast<int>(m_MeshEbo.size()), m_MeshEbo.data());
    glDeleteBuffers(1, &m_StreamVbo);
    glDeleteBuffers(1, &m_InstanceVbo);
    glDeleteVertexArrays(1, &m_Vao);
    for (StaticMesh& m : m_Static)
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
}

bool GlRenderer::Init(std::string* error) {
    unsigned vs = Compile(GL_VERTEX_SHADER, kVertex, error);
    unsigned fs = vs ? Compile(GL_FRAGMENT_SHADER, kFragment, error) : 0;
    if (!vs || !fs) return false;
    m_Program = glCreateProgram();
    glAttachShader(m_Program, vs);
    glAttachShader(m_Program, fs);
    glLinkProgram(m_Program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (error) *error = "shader program does not link";
        return false;
    }
    auto loc = [&](const char* n) { return glGetUniformLocation(m_Program, n); };
    m_uModel = loc("uModel");
    m_uViewProj = loc("uViewProj");
    m_uColor = loc("uColor");
    m_uMode = loc("uMode");
    m_uCam = loc("uCameraPos");
    m_uAmbient = loc("uAmbient");
    m_uFog = loc("uFog");
    m_uFogColor = loc("uFogColor");
    m_uFogRange = loc("uFogRange");
    m_uLightDir = loc("uLightDir");
    m_uLightColor = loc("uLightColor");
    m_uLightCount = loc("uLightCount");
    m_uInstanced = loc("uInstanced");
    m_uTexture = loc("uTexture");

    glGenVertexArrays(1, &m_Vao);
    glBindVertexArray(m_Vao);
    glGenBuffers(static_cast<int>(m_MeshVbo.size()), m_MeshVbo.data());
    glGenBuffers(static_cast<int>(m_MeshEbo.size()), m_MeshEbo.data());
    for (size_t k = 1; k < kMeshKinds; ++k) {
        const MeshData& d = PrimitiveMeshData(static_cast<PrimitiveMesh>(k));
        std::vector<MeshVertex> v(d.positions.size());
        for (size_t i = 0; i < v.size(); ++i) v[i] = {d.positions[i], i < d.normals.size() ? d.normals[i] : glm::vec3(0, 1, 0)};
        glBindBuffer(GL_ARRAY_BUFFER, m_MeshVbo[k]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(MeshVertex)), v.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_MeshEbo[k]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)), d.indices.data(), GL_STATIC_DRAW);
        m_MeshCount[k] = static_cast<int>(d.indices.size());
    }
    glGenBuffers(1, &m_StreamVbo);
    glGenBuffers(1, &m_InstanceVbo);
    m_Scratch.reserve(4096);
    m_Ready = true;
    return true;
}

void GlRenderer::Begin(const Frame& f) {
    glUseProgram(m_Program);
    glUniform1i(m_uInstanced, 0);
    glBindVertexArray(m_Vao);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_View = f.view;
    m_ViewProj = f.projection * f.view;
    glUniformMatrix4fv(m_uViewProj, 1, GL_FALSE, glm::value_ptr(m_ViewProj));
    glUniform3fv(m_uCam, 1, glm::value_ptr(f.cameraPosition));
    glUniform3fv(m_uAmbient, 1, glm::value_ptr(f.ambient));
    glUniform1i(m_uFog, f.fog ? 1 : 0);
    glUniform3fv(m_uFogColor, 1, glm::value_ptr(f.fogColor));
    glUniform2f(m_uFogRange, f.fogStart, f.fogEnd);
    glm::vec3 dirs[4], cols[4];
    for (int i = 0; i < 4; ++i) {
        dirs[i] = glm::normalize(f.lights[static_cast<size_t>(i)].direction);
        cols[i] = f.lights[static_cast<size_t>(i)].color;
    }
    glUniform3fv(m_uLightDir, 4, glm::value_ptr(dirs[0]));
    glUniform3fv(m_uLightColor, 4, glm::value_ptr(cols[0]));
    glUniform1i(m_uLightCount, f.lightCount);
}

void GlRenderer::SetMode(int mode, const glm::mat4& model, const glm::vec4& color) {
    glUniform1i(m_uMode, mode);
    glUniformMatrix4fv(m_uModel, 1, GL_FALSE, glm::value_ptr(model));
    glUniform4fv(m_uColor, 1, glm::value_ptr(color));
}

static void BindLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
}

void GlRenderer::DrawMesh(PrimitiveMesh kind, const glm::mat4& model, const glm::vec4& color) {
    const size_t k = static_cast<size_t>(kind);
    if (k == 0 || k >= kMeshKinds) return;
    SetMode(0, model, color);
    glBindBuffer(GL_ARRAY_BUFFER, m_MeshVbo[k]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_MeshEbo[k]);
    BindLayout();
    glDrawElements(GL_TRIANGLES, m_MeshCount[k], GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::DrawMeshes(PrimitiveMesh kind, const std::vector<MeshInstance>& instances) {
    const size_t k = static_cast<size_t>(kind);
    if (k == 0 || k >= kMeshKinds || instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceVbo);
    const size_t bytes = instances.size() * sizeof(MeshInstance);
    if (bytes > m_InstanceCapacity) {
        m_InstanceCapacity = std::max(bytes, m_InstanceCapacity * 2 + 64 * sizeof(MeshInstance));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_InstanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    for (unsigned c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(2 + c);
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
        glVertexAttribDivisor(2 + c, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), reinterpret_cast<void*>(offsetof(MeshInstance, color)));
    glVertexAttribDivisor(6, 1);
    glUniform1i(m_uMode, 0);
    glUniform1i(m_uInstanced, 1);
    glBindBuffer(GL_ARRAY_BUFFER, m_MeshVbo[k]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_MeshEbo[k]);
    BindLayout();
    glDrawElementsInstanced(GL_TRIANGLES, m_MeshCount[k], GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances.size()));
    glUniform1i(m_uInstanced, 0);
    for (unsigned a = 2; a <= 6; ++a) {
        glVertexAttribDivisor(a, 0);
        glDisableVertexAttribArray(a);
    }
}

void GlRenderer::DrawGlyphs(const std::vector<MeshVertex>& vertices, unsigned texture, const glm::vec4& color) {
    if (vertices.empty() || !texture) return;
    SetMode(4, glm::mat4(1), color);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(m_uTexture, 0);
    glDepthMask(GL_FALSE);
    Stream(vertices.data(), vertices.size());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glDepthMask(GL_TRUE);
}

void GlRenderer::Stream(const MeshVertex* v, size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, m_StreamVbo);
    const size_t bytes = count * sizeof(MeshVertex);
    if (bytes > m_StreamCapacity) {
        m_StreamCapacity = std::max(bytes, m_StreamCapacity * 2 + 4096);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_StreamCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v);
    BindLayout();
}

void GlRenderer::DrawSky(const glm::vec3& top, const glm::vec3& bottom, float horizon) {
    // Screen-filling quads behind everything, in clip space: the horizon colour below the
    // horizon line, and from there up a blend to the colour overhead.
    if (!std::isfinite(horizon)) horizon = -1.0f;
    const float h = std::clamp(horizon, -1.0f, 1.0f);
    // Looking up, the horizon lies below the screen and the blend is part way at its foot.
    const glm::vec3 atH = horizon < -1.0f ? glm::mix(bottom, top, (-1.0f - horizon) / (1.0f - horizon)) : bottom;
    const float z = 0.9999f;
    m_Scratch.clear();
    const auto quad = [&](float y0, float y1, const glm::vec3& c0, const glm::vec3& c1) {
        if (y1 <= y0) return;
        const glm::vec3 a(-1, y0, z), b(1, y0, z), c(1, y1, z), d(-1, y1, z);
        m_Scratch.insert(m_Scratch.end(), {{a, c0}, {b, c0}, {c, c1}, {a, c0}, {c, c1}, {d, c1}});
    };
    quad(-1.0f, h, bottom, bottom);
    quad(h, 1.0f, atH, top);
    const glm::mat4 identity(1);
    glUniformMatrix4fv(m_uViewProj, 1, GL_FALSE, glm::value_ptr(identity));
    SetMode(5, identity, glm::vec4(1));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    Stream(m_Scratch.data(), m_Scratch.size());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_Scratch.size()));
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glUniformMatrix4fv(m_uViewProj, 1, GL_FALSE, glm::value_ptr(m_ViewProj));
}

void GlRenderer::DrawShadows(const std::vector<Shadow>& shadows) {
    if (shadows.empty()) return;
    m_Scratch.clear();
    for (const Shadow& s : shadows) {
        const glm::vec3& p = s.groundPoint;
        const float h = s.radius;
        const glm::vec3 a(p.x - h, p.y, p.z - h), b(p.x + h, p.y, p.z - h), c(p.x + h, p.y, p.z + h), d(p.x - h, p.y, p.z + h);
        // The normal slot carries the quad corner, from which the shader fades the blob.
        m_Scratch.push_back({a, {-0.5f, -0.5f, 0}});
        m_Scratch.push_back({b, {0.5f, -0.5f, 0}});
        m_Scratch.push_back({c, {0.5f, 0.5f, 0}});
        m_Scratch.push_back({a, {-0.5f, -0.5f, 0}});
        m_Scratch.push_back({c, {0.5f, 0.5f, 0}});
        m_Scratch.push_back({d, {-0.5f, 0.5f, 0}});
    }
    SetMode(2, glm::mat4(1), {0, 0, 0, 0.35f});
    glDepthMask(GL_FALSE);
    Stream(m_Scratch.data(), m_Scratch.size());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_Scratch.size()));
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawLines(const std::vector<glm::vec3>& points, const glm::vec4& color, bool strip) {
    if (points.size() < 2) return;
    m_Scratch.clear();
    for (const auto& p : points) m_Scratch.push_back({p, {0, 1, 0}});
    SetMode(1, glm::mat4(1), color);
    Stream(m_Scratch.data(), m_Scratch.size());
    glDrawArrays(strip ? GL_LINE_STRIP : GL_LINES, 0, static_cast<int>(m_Scratch.size()));
}

void GlRenderer::DrawSprites(const std::vector<Sprite>& sprites) {
    if (sprites.empty()) return;
    // Camera-facing: the view's right and up axes in world space.
    const glm::vec3 right(m_View[0][0], m_View[1][0], m_View[2][0]);
    const glm::vec3 up(m_View[0][1], m_View[1][1], m_View[2][1]);
    glDepthMask(GL_FALSE);
    for (const Sprite& s : sprites) {
        const glm::vec3 rx = right * (s.size * 0.5f), uy = up * (s.size * 0.5f);
        const MeshVertex q[6] = {{s.position - rx - uy, {-0.5f, -0.5f, 0}}, {s.position + rx - uy, {0.5f, -0.5f, 0}},
                                 {s.position + rx + uy, {0.5f, 0.5f, 0}},   {s.position - rx - uy, {-0.5f, -0.5f, 0}},
                                 {s.position + rx + uy, {0.5f, 0.5f, 0}},   {s.position - rx + uy, {-0.5f, 0.5f, 0}}};
        SetMode(3, glm::mat4(1), s.color);
        Stream(q, 6);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawTriangles(const std::vector<MeshVertex>& vertices, const glm::mat4& model, const glm::vec4& color, bool lit) {
    if (vertices.size() < 3) return;
    SetMode(lit ? 0 : 1, model, color);
    Stream(vertices.data(), vertices.size());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(vertices.size()));
}

unsigned GlRenderer::CreateStaticMesh(const std::vector<MeshVertex>& vertices) {
    StaticMesh m;
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
    m.count = static_cast<int>(vertices.size());
    for (size_t i = 0; i < m_Static.size(); ++i)
        if (m_Static[i].vbo == 0) {
            m_Static[i] = m;
            return static_cast<unsigned>(i + 1);
        }
    m_Static.push_back(m);
    return static_cast<unsigned>(m_Static.size());
}

void GlRenderer::ReleaseStaticMesh(unsigned id) {
    if (id == 0 || id > m_Static.size()) return;
    StaticMesh& m = m_Static[id - 1];
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    m = StaticMesh{};
}

void GlRenderer::DrawStaticMesh(unsigned id, const glm::mat4& model, const glm::vec4& color) {
    if (id == 0 || id > m_Static.size() || m_Static[id - 1].vbo == 0) return;
    SetMode(0, model, color);
    glBindBuffer(GL_ARRAY_BUFFER, m_Static[id - 1].vbo);
    BindLayout();
    glDrawArrays(GL_TRIANGLES, 0, m_Static[id - 1].count);
}

void GlRenderer::End() {
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
}

} // namespace eng
