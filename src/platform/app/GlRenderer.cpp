/*
 * Draws a frame with one shader program per mode, each built from the same two sources by a MODE
 * number. Init must succeed before a frame that draws; then Begin sets the GL state and the
 * frame's uniforms, the draw calls follow in the order they should blend, and End unbinds. Begin
 * and the draw calls add their inputs to m_Picture before they look at m_Dry, so a dry pass and a
 * drawn one feed it the same values. The draw calls share one vertex array and put culling, depth
 * writes and instancing back after use, since the next call relies on those defaults.
 */
#include "platform/app/GlRenderer.h"

#include "platform/app/GlApi.h"
#include "platform/app/GlShader.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include <glm/gtc/type_ptr.hpp>

namespace eng {

namespace {

// Millimetres, for the picture's fingerprint.
glm::ivec3 Quantised(const glm::vec3& p) {
    // 1.2344 becomes 1234, so movement that rounds to the same whole number leaves the fingerprint
    // alone.
    const glm::vec3 mm = glm::round(p * 1000.0f);
    // Comparisons with NaN are false, so NaN, infinite and huge values all become INT32_MAX
    // instead of going through an undefined float-to-int conversion. One bad component replaces
    // all three.
    return glm::all(glm::lessThan(glm::abs(mm), glm::vec3(2e9f))) ? glm::ivec3(mm) : glm::ivec3(INT32_MAX);
}
// One source for every kind of drawing; MODE picks the kind when the program is built.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;  // per instance: locations 2 to 5
layout(location = 6) in vec4 aColor;  // per instance, or per vertex for glyphs and sprites
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uColor;
uniform int uInstanced;
uniform vec3 uCameraPos;
out vec3 vEye;
out vec3 vNormal;
out vec4 vColor;
void main() {
#if MODE == SKY
    vNormal = aNormal;
    vColor = vec4(1.0);
    vEye = vec3(0.0);
    gl_Position = vec4(aPos.xy, 1.0, 1.0);  // on the far plane: only where nothing else was drawn
#elif MODE == GLYPH || MODE == SPRITE
    vEye = aPos - uCameraPos;
    vNormal = aNormal;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
#else
    mat4 model = uInstanced != 0 ? aModel : uModel;
    vec4 w = model * vec4(aPos, 1.0);
    vEye = w.xyz - uCameraPos;
    vNormal = mat3(model) * aNormal;
    vColor = uInstanced != 0 ? aColor : uColor;
    gl_Position = uViewProj * w;
#endif
}
)";

// Lit: ambient plus up to four directional lights (unused ones are black). Shadow and sprite:
// normal.xy holds the quad coordinates, from which the round blob fades. Glyph: normal.xy holds
// the place in the font texture. Sky: normal holds the colour. All but the sky fade into the fog
// (a fog range that starts out of reach when fog is off).
const char* kFragment = R"(
in vec3 vEye;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, 1 / (end - start)
uniform vec3 uLightDir[4];  // toward the light
uniform vec3 uLightColor[4];
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#if MODE == LIT
    vec3 n = normalize(vNormal);
    c.rgb *= uAmbient + uLightColor[0] * max(dot(n, uLightDir[0]), 0.0) + uLightColor[1] * max(dot(n, uLightDir[1]), 0.0) +
             uLightColor[2] * max(dot(n, uLightDir[2]), 0.0) + uLightColor[3] * max(dot(n, uLightDir[3]), 0.0);
#elif MODE == GLYPH
    c.a *= texture(uTexture, vNormal.xy).a;
    if (c.a <= 0.0) discard;
#elif MODE == SKY
    c = vec4(vNormal, 1.0);
#elif MODE == SHADOW || MODE == SPRITE
    float r2 = dot(vNormal.xy, vNormal.xy) * 4.0;
    if (r2 > 1.0) discard;
#if MODE == SHADOW
    c.a *= 1.0 - r2;
#else
    c.a *= 1.0 - r2 * r2;
#endif
#endif
#if MODE != SKY
    float f = clamp((length(vEye) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, f);
#endif
    fragColor = c;
}
)";

// Ends in an open "#define MODE " that Init completes with the mode's number. The numbers here
// must match the order of the Mode enum: kGlyph is 4, so its program takes the GLYPH branches.
const char* kModeHeader =
    ENG_GLSL_VERSION "#define LIT 0\n#define FLAT 1\n#define SHADOW 2\n#define SPRITE 3\n#define GLYPH 4\n#define SKY 5\n#define MODE ";

} // namespace

// Needs the GL context current once Init has succeeded. Static meshes the caller did not release
// go too; released slots hold a vbo of 0 and are skipped.
GlRenderer::~GlRenderer() {
    if (!m_Ready) return;
    for (Program& p : m_Programs)
        if (p.id) glDeleteProgram(p.id);
    glDeleteBuffers(static_cast<int>(m_MeshVbo.size()), m_MeshVbo.data());
    glDeleteBuffers(static_cast<int>(m_MeshEbo.size()), m_MeshEbo.data());
    glDeleteBuffers(1, &m_StreamVbo);
    glDeleteBuffers(1, &m_InstanceVbo);
    glDeleteVertexArrays(1, &m_Vao);
    for (StaticMesh& m : m_Static)
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
}

// m_Ready is set as the last step, so it stands for a complete set of programs and buffers, and a
// later call returns at once.
bool GlRenderer::Init(std::string* error) {
    if (m_Ready) return true;
    for (int mode = 0; mode < kModes; ++mode) {
        Program& p = m_Programs[static_cast<size_t>(mode)];
        const std::string head = kModeHeader + std::to_string(mode) + "\n";
        p.id = BuildGlProgram(head.c_str(), kVertex, kFragment, "shader program " + std::to_string(mode), error);
        if (!p.id) return false;
        // A uniform the mode's code does not use has location -1, which GL ignores when it is set.
        // That lets Begin and SetMode set the same uniforms without asking which mode needs them.
        auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
        p.model = loc("uModel");
        p.viewProj = loc("uViewProj");
        p.color = loc("uColor");
        p.instanced = loc("uInstanced");
        p.cam = loc("uCameraPos");
        p.ambient = loc("uAmbient");
        p.fogColor = loc("uFogColor");
        p.fogRange = loc("uFogRange");
        p.lightDir = loc("uLightDir");
        p.lightColor = loc("uLightColor");
        p.texture = loc("uTexture");
        glUseProgram(p.id);
        // Uniform values stay with their program, so once is enough: the sampler reads unit 0,
        // where DrawGlyphs binds its texture, and instancing rests at off until DrawMeshes turns
        // it on for one draw.
        glUniform1i(p.texture, 0);
        glUniform1i(p.instanced, 0);
    }
    glUseProgram(0);

    glGenVertexArrays(1, &m_Vao);
    glBindVertexArray(m_Vao);
    glGenBuffers(static_cast<int>(m_MeshVbo.size()), m_MeshVbo.data());
    glGenBuffers(static_cast<int>(m_MeshEbo.size()), m_MeshEbo.data());
    // Slots hold the full meshes first and the coarse ones kMeshKinds later: kind 2 is at slot 2
    // and its coarse mesh at kMeshKinds + 2. The remainder gives back the kind. Slot 0 and slot
    // kMeshKinds belong to None and stay empty.
    for (size_t k = 1; k < 2 * kMeshKinds; ++k) {
        if (k == kMeshKinds) continue; // None
        const MeshData& d = PrimitiveMeshData(static_cast<PrimitiveMesh>(k % kMeshKinds), k >= kMeshKinds);
        std::vector<MeshVertex> v(d.positions.size());
        // Positions without a normal get one pointing up, so a short normal list is not read past
        // its end.
        for (size_t i = 0; i < v.size(); ++i) v[i] = {d.positions[i], i < d.normals.size() ? d.normals[i] : glm::vec3(0, 1, 0)};
        glBindBuffer(GL_ARRAY_BUFFER, m_MeshVbo[k]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(MeshVertex)), v.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_MeshEbo[k]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)), d.indices.data(),
                     GL_STATIC_DRAW);
        m_MeshCount[k] = static_cast<int>(d.indices.size());
    }
    glBindVertexArray(0);
    glGenBuffers(1, &m_StreamVbo);
    glGenBuffers(1, &m_InstanceVbo);
    m_Scratch.reserve(4096);
    m_Ready = true;
    return true;
}

// Fields are added one by one, which keeps the struct's padding out of the fingerprint. All four
// lights count, even those past lightCount that add nothing to the drawing.
void GlRenderer::Begin(const Frame& f) {
    m_Picture.Add(f.view);
    m_Picture.Add(f.projection);
    m_Picture.Add(f.cameraPosition);
    m_Picture.Add(f.ambient);
    m_Picture.Add(f.fog);
    m_Picture.Add(f.fogColor);
    m_Picture.Add(f.fogStart);
    m_Picture.Add(f.fogEnd);
    m_Picture.Add(f.lightCount);
    for (const Light& l : f.lights) {
        m_Picture.Add(l.direction);
        m_Picture.Add(l.color);
    }
    if (m_Dry) return;
    glBindVertexArray(m_Vao);
    glEnable(GL_DEPTH_TEST);
    // The sky lies at depth 1, the farthest value there is. With GL_LESS it would fail against a
    // depth buffer cleared to 1.
    glDepthFunc(GL_LEQUAL);
    // Culling is off unless DrawMeshes asks for it, so open shapes and caller-built triangles show
    // from both sides.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Kept for the frame: DrawSprites takes the camera's axes from the view.
    m_View = f.view;
    m_ViewProj = f.projection * f.view;
    // A right-handed view maps faces turned counter-clockwise to the eye onto counter-clockwise
    // ones on screen; a left-handed one (positive determinant) turns them round.
    m_MirroredView = glm::determinant(m_ViewProj) > 0;
    glm::vec3 dirs[4], cols[4];
    for (int i = 0; i < 4; ++i) {
        // Toward the light; a light that is not there, or has no direction, adds nothing.
        const Light& l = f.lights[static_cast<size_t>(i)];
        const float len = glm::length(l.direction);
        // The length test comes before the division below, so a zero direction is not divided by
        // zero. A direction of (0, -2, 0) has length 2 and becomes (0, 1, 0).
        const bool on = i < f.lightCount && len > 1e-12f && std::isfinite(len);
        dirs[i] = on ? -l.direction / len : glm::vec3(0, 1, 0);
        cols[i] = on ? l.color : glm::vec3(0);
    }
    // Fog off: a start no distance reaches.
    const float span = std::max(f.fogEnd - f.fogStart, 0.001f);
    // The shader multiplies by the second value instead of dividing. From 30 to 120 the span is
    // 90, so at distance 75 the fog is (75 - 30) / 90 = 0.5. An end at or before the start gives a
    // span of 0.001, a nearly hard edge at the start; an infinite or NaN span turns fog off.
    const glm::vec2 fogRange = f.fog && std::isfinite(span) ? glm::vec2(f.fogStart, 1.0f / span) : glm::vec2(3e38f, 0.0f);
    // Uniforms belong to a program, not to the context, so every program needs its own copy of the
    // frame's values.
    for (const Program& p : m_Programs) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(m_ViewProj));
        glUniform3fv(p.cam, 1, glm::value_ptr(f.cameraPosition));
        glUniform3fv(p.ambient, 1, glm::value_ptr(f.ambient));
        glUniform3fv(p.fogColor, 1, glm::value_ptr(f.fogColor));
        glUniform2fv(p.fogRange, 1, glm::value_ptr(fogRange));
        glUniform3fv(p.lightDir, 4, glm::value_ptr(dirs[0]));
        glUniform3fv(p.lightColor, 4, glm::value_ptr(cols[0]));
    }
    // The loop above left the last program in use, and m_Current has to say so, or Use would skip
    // or repeat a switch wrongly.
    m_Current = static_cast<int>(kModes) - 1;
}

// Skipping the switch is right only while nothing else calls glUseProgram between Begin and End.
void GlRenderer::Use(Mode mode) {
    if (m_Current == mode) return;
    m_Current = mode;
    glUseProgram(m_Programs[static_cast<size_t>(mode)].id);
}

// For modes that take their matrix and colour from uniforms. Glyphs, sprites and the sky carry
// what they need in their vertices and call Use alone.
void GlRenderer::SetMode(Mode mode, const glm::mat4& model, const glm::vec4& color) {
    Use(mode);
    const Program& p = m_Programs[static_cast<size_t>(mode)];
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniform4fv(p.color, 1, glm::value_ptr(color));
}

// The pointers refer to whatever buffer is bound to GL_ARRAY_BUFFER at this moment, so callers
// bind theirs first. Both vertex types begin with position and normal, so the same two offsets
// serve both and only the stride differs.
static void BindLayout(bool colored) {
    const int stride = colored ? sizeof(ColoredVertex) : sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    if (colored) {
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ColoredVertex, color)));
    } else {
        // Left enabled, location 6 would still point into an earlier buffer, and a longer draw
        // could read past its end.
        glDisableVertexAttribArray(6);
    }
}

void GlRenderer::DrawMesh(PrimitiveMesh kind, const glm::mat4& model, const glm::vec4& color) {
    m_Picture.Add(kind);
    m_Picture.Add(model);
    m_Picture.Add(color);
    if (m_Dry) return;
    const size_t k = static_cast<size_t>(kind);
    // None and unknown kinds draw nothing, and the check keeps k inside the mesh arrays.
    if (k == 0 || k >= kMeshKinds) return;
    SetMode(kLit, model, color);
    glBindBuffer(GL_ARRAY_BUFFER, m_MeshVbo[k]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_MeshEbo[k]);
    BindLayout(false);
    glDrawElements(GL_TRIANGLES, m_MeshCount[k], GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::DrawMeshes(PrimitiveMesh kind, const std::vector<MeshInstance>& instances, bool opaque, bool mirrored, bool coarse) {
    m_Picture.Add(kind);
    // One bit for each flag: opaque is 1, mirrored 2 and coarse 4, so opaque and coarse together
    // add 5.
    m_Picture.Add(int(opaque) | int(mirrored) << 1 | int(coarse) << 2);
    m_Picture.Add(instances.data(), instances.size() * sizeof(MeshInstance));
    if (m_Dry) return;
    size_t k = static_cast<size_t>(kind);
    if (k == 0 || k >= kMeshKinds || instances.empty()) return;
    if (coarse) k += kMeshKinds;
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceVbo);
    const size_t bytes = instances.size() * sizeof(MeshInstance);
    if (bytes > m_InstanceCapacity) {
        // Growing by more than is needed keeps reallocation rare. The first draw of one instance
        // makes room for 64; a later one of 65 makes room for 2 * 64 + 64 = 192.
        m_InstanceCapacity = std::max(bytes, m_InstanceCapacity * 2 + 64 * sizeof(MeshInstance));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_InstanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    // A mat4 attribute fills four locations, one for each column, so the matrix is described as
    // four vec4s at 2 to 5. Divisor 1 moves them on once per instance instead of once per vertex.
    for (unsigned c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(2 + c);
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
        glVertexAttribDivisor(2 + c, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), reinterpret_cast<void*>(offsetof(MeshInstance, color)));
    glVertexAttribDivisor(6, 1);
    Use(kLit);
    const Program& p = m_Programs[kLit];
    glUniform1i(p.instanced, 1);
    // Binding another buffer does not disturb the pointers set above: locations 2 to 6 go on
    // reading the instance buffer while 0 and 1 read the mesh.
    glBindBuffer(GL_ARRAY_BUFFER, m_MeshVbo[k]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_MeshEbo[k]);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    // Plane and Quad are open, so their backs can be seen. Copies that are not opaque keep their
    // back faces as well, since those show through.
    const bool closed = kind != PrimitiveMesh::Plane && kind != PrimitiveMesh::Quad;
    if (opaque && closed) {
        glEnable(GL_CULL_FACE);
        // A mirrored copy and a mirrored view each reverse the winding, and two reversals cancel:
        // only when exactly one holds do front faces run clockwise.
        glFrontFace(mirrored != m_MirroredView ? GL_CW : GL_CCW);
    }
    glDrawElementsInstanced(GL_TRIANGLES, m_MeshCount[k], GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances.size()));
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glUniform1i(p.instanced, 0);
    // BindLayout does not touch divisors. A 1 left on location 6 would give all the vertices of
    // the next glyph or sprite draw the first vertex's colour.
    for (unsigned a = 2; a <= 6; ++a) {
        glVertexAttribDivisor(a, 0);
        glDisableVertexAttribArray(a);
    }
}

void GlRenderer::DrawGlyphs(const std::vector<ColoredVertex>& vertices, unsigned texture) {
    // The fingerprint takes the texture's id, not its pixels.
    m_Picture.Add(texture);
    m_Picture.Add(vertices.data(), vertices.size() * sizeof(ColoredVertex));
    if (m_Dry) return;
    if (vertices.empty() || !texture) return;
    Use(kGlyph);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Glyphs are still tested against depth but do not write it, so the clear parts of a quad do
    // not hide what is drawn after it.
    glDepthMask(GL_FALSE);
    Stream(vertices.data(), vertices.size() * sizeof(ColoredVertex), true);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glDepthMask(GL_TRUE);
}

// Replaces the start of the shared buffer and leaves the layout set for a glDrawArrays right
// after. `colored` must match the vertex type behind `data`, as it picks the stride. Capacity
// grows past the need: 1000 bytes first give 4096, then 5000 bytes give 2 * 4096 + 4096 = 12288.
void GlRenderer::Stream(const void* data, size_t bytes, bool colored) {
    glBindBuffer(GL_ARRAY_BUFFER, m_StreamVbo);
    if (bytes > m_StreamCapacity) {
        m_StreamCapacity = std::max(bytes, m_StreamCapacity * 2 + 4096);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_StreamCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    BindLayout(colored);
}

void GlRenderer::DrawSky(const glm::vec3& top, const glm::vec3& bottom, float horizon) {
    m_Picture.Add(top);
    m_Picture.Add(bottom);
    m_Picture.Add(horizon);
    if (m_Dry) return;
    // Screen-filling quads on the far plane, in clip space: the horizon colour below the
    // horizon line, and from there up a blend to the colour overhead. Drawn after the opaque
    // scene, the depth test leaves only the pixels nothing covers to shade.
    if (!std::isfinite(horizon)) horizon = -1.0f;
    // With the horizon at or below the foot only the blend is drawn, and at or above the head only
    // the plain bottom colour. Below the foot the blend starts part way: a horizon of -3 gives (-1
    // + 3) / (1 + 3) = 0.5, half way to the top colour at the screen's foot.
    const float h = std::clamp(horizon, -1.0f, 1.0f);
    // Looking up, the horizon lies below the screen and the blend is part way at its foot.
    const glm::vec3 atH = horizon < -1.0f ? glm::mix(bottom, top, (-1.0f - horizon) / (1.0f - horizon)) : bottom;
    m_Scratch.clear();
    // Two triangles across the full width, c0 at the foot and c1 at the head, with the colour in
    // the normal slot where the sky shader reads it. A band without height adds nothing.
    const auto quad = [&](float y0, float y1, const glm::vec3& c0, const glm::vec3& c1) {
        if (y1 <= y0) return;
        const glm::vec3 a(-1, y0, 0), b(1, y0, 0), c(1, y1, 0), d(-1, y1, 0);
        m_Scratch.insert(m_Scratch.end(), {{a, c0}, {b, c0}, {c, c1}, {a, c0}, {c, c1}, {d, c1}});
    };
    quad(-1.0f, h, bottom, bottom);
    quad(h, 1.0f, atH, top);
    Use(kSky);
    glDepthMask(GL_FALSE);
    Stream(m_Scratch.data(), m_Scratch.size() * sizeof(MeshVertex), false);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_Scratch.size()));
    glDepthMask(GL_TRUE);
}

// Each shadow is a level square with sides of twice the radius, at exactly the height of its
// ground point; no lift is added here to keep it clear of the ground.
void GlRenderer::DrawShadows(const std::vector<Shadow>& shadows) {
    m_Picture.Add(shadows.data(), shadows.size() * sizeof(Shadow));
    if (m_Dry) return;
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
    // The corners are already in world space, hence the identity matrix. The shader scales the
    // 0.35 by the fade: at half the radius r2 is 0.25, leaving 0.35 * 0.75, about 0.26, and at the
    // full radius nothing.
    SetMode(kShadow, glm::mat4(1), {0, 0, 0, 0.35f});
    glDepthMask(GL_FALSE);
    Stream(m_Scratch.data(), m_Scratch.size() * sizeof(MeshVertex), false);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_Scratch.size()));
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawLines(const std::vector<glm::vec3>& points, const glm::vec4& color, bool strip) {
    // Ropes settle to within float noise of their rest, and particles of a still emitter keep
    // their place: what moves less than a tenth of a pixel at the nearest view is no change.
    for (const glm::vec3& p : points) m_Picture.Add(Quantised(p));
    m_Picture.Add(color);
    m_Picture.Add(strip);
    if (m_Dry) return;
    if (points.size() < 2) return;
    m_Scratch.clear();
    // Drawn from the exact points; the rounding above is for the fingerprint alone. Flat mode does
    // not use the normal, which only fills the vertex.
    for (const auto& p : points) m_Scratch.push_back({p, {0, 1, 0}});
    SetMode(kFlat, glm::mat4(1), color);
    Stream(m_Scratch.data(), m_Scratch.size() * sizeof(MeshVertex), false);
    glDrawArrays(strip ? GL_LINE_STRIP : GL_LINES, 0, static_cast<int>(m_Scratch.size()));
}

void GlRenderer::DrawSprites(const std::vector<Sprite>& sprites) {
    for (const Sprite& sp : sprites) {
        m_Picture.Add(Quantised(sp.position));
        m_Picture.Add(Quantised(glm::vec3(sp.size, 0, 0)));
        // Colours count in steps of 1/255, so 0.2 is added as 51 and a fade too small to reach the
        // next step is no change.
        m_Picture.Add(glm::ivec4(glm::round(sp.color * 255.0f)));
    }
    if (m_Dry) return;
    if (sprites.empty()) return;
    // Camera-facing: the view's right and up axes in world space. All in one draw, in order, so
    // they blend over each other as they would one by one.
    const glm::vec3 right(m_View[0][0], m_View[1][0], m_View[2][0]);
    // glm indexes by column and then row, so these are the first two rows of the view's rotation,
    // which are the camera's axes in the world as long as the view has no scale.
    const glm::vec3 up(m_View[0][1], m_View[1][1], m_View[2][1]);
    m_ColoredScratch.clear();
    for (const Sprite& s : sprites) {
        // `size` is the full width: a sprite of size 2 reaches 1 to either side of its position.
        const glm::vec3 rx = right * (s.size * 0.5f), uy = up * (s.size * 0.5f);
        const glm::vec4& c = s.color;
        m_ColoredScratch.insert(m_ColoredScratch.end(), {{s.position - rx - uy, {-0.5f, -0.5f, 0}, c},
                                                         {s.position + rx - uy, {0.5f, -0.5f, 0}, c},
                                                         {s.position + rx + uy, {0.5f, 0.5f, 0}, c},
                                                         {s.position - rx - uy, {-0.5f, -0.5f, 0}, c},
                                                         {s.position + rx + uy, {0.5f, 0.5f, 0}, c},
                                                         {s.position - rx + uy, {-0.5f, 0.5f, 0}, c}});
    }
    Use(kSprite);
    glDepthMask(GL_FALSE);
    Stream(m_ColoredScratch.data(), m_ColoredScratch.size() * sizeof(ColoredVertex), true);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_ColoredScratch.size()));
    glDepthMask(GL_TRUE);
}

// The vertices count byte for byte, without the rounding that lines and sprites get, so the
// smallest movement is a change.
void GlRenderer::DrawTriangles(const std::vector<MeshVertex>& vertices, const glm::mat4& model, const glm::vec4& color, bool lit) {
    m_Picture.Add(vertices.data(), vertices.size() * sizeof(MeshVertex));
    m_Picture.Add(model);
    m_Picture.Add(color);
    m_Picture.Add(lit);
    if (m_Dry) return;
    if (vertices.size() < 3) return;
    SetMode(lit ? kLit : kFlat, model, color);
    Stream(vertices.data(), vertices.size() * sizeof(MeshVertex), false);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(vertices.size()));
}

// The id is the slot's index plus one, which leaves 0 free to mean no mesh. Freed slots are taken
// first: after meshes 1, 2 and 3, releasing 2 makes the next mesh 2 again. The buffer is made in a
// dry frame too.
unsigned GlRenderer::CreateStaticMesh(const std::vector<MeshVertex>& vertices) {
    ++m_StaticMade;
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

// Zero, unknown and already freed ids do nothing. The slot is emptied, not erased, so other ids
// keep their meaning. The caller must forget the id, as a later mesh may take it.
void GlRenderer::ReleaseStaticMesh(unsigned id) {
    if (id == 0 || id > m_Static.size()) return;
    StaticMesh& m = m_Static[id - 1];
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    m = StaticMesh{};
}

void GlRenderer::DrawStaticMesh(unsigned id, const glm::mat4& model, const glm::vec4& color) {
    m_Picture.Add(id);
    // The count rises with every mesh made, so making one changes the fingerprint of later frames
    // that draw static meshes, even if they draw others.
    m_Picture.Add(m_StaticMade);
    m_Picture.Add(model);
    m_Picture.Add(color);
    if (m_Dry) return;
    if (id == 0 || id > m_Static.size() || m_Static[id - 1].vbo == 0) return;
    SetMode(kLit, model, color);
    glBindBuffer(GL_ARRAY_BUFFER, m_Static[id - 1].vbo);
    BindLayout(false);
    glDrawArrays(GL_TRIANGLES, 0, m_Static[id - 1].count);
}

void GlRenderer::End() {
    if (m_Dry) return;
    glBindVertexArray(0);
    glUseProgram(0);
    // No mode equals -1, so Use cannot mistake a program from this frame for one still bound.
    m_Current = -1;
    glDisable(GL_DEPTH_TEST);
}

} // namespace eng
