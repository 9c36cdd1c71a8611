/*
 * Turns one frame of ImGui draw data into OpenGL draw calls. Render has the batch flatten the draw
 * lists on the CPU, sets the GL state, uploads vertices and indices in one piece each, then walks
 * the draws in order, changing texture and scissor box between them. Init has to succeed first,
 * because a zero program id makes both Render and Release return at once. The vertex array made
 * there ties the vertex layout to the two buffers whose contents Render replaces.
 */
#include "platform/app/ImGuiDrawRenderer.h"

#include "platform/app/GlApi.h"
#include "platform/app/GlShader.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace eng {

namespace {
// Locations 0 to 2 have to match the attribute indices that Init enables and describes.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = vColor * texture(uTexture, vUv); }
)";
} // namespace

void ImGuiDrawBatch::Build(const ImDrawData& data, int fbWidth, int fbHeight) {
    // Clearing keeps the vectors' capacity, so later frames can refill them without allocating.
    vertices.clear();
    indices.clear();
    draws.clear();
    if (fbWidth <= 0 || fbHeight <= 0) return;
    const ImVec2 pos = data.DisplayPos, scale = data.FramebufferScale;
    const float fw = static_cast<float>(fbWidth), fh = static_cast<float>(fbHeight);
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        const auto listBase = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), list.VtxBuffer.Data, list.VtxBuffer.Data + list.VtxBuffer.Size);
        const auto listIndices = static_cast<unsigned>(list.IdxBuffer.Size);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            // Callbacks take a slot among the draws so they run at their place in the sequence.
            // The stored pointers refer into the draw data, which has to outlive the batch's use.
            if (cmd.UserCallback) {
                Draw d;
                d.list = &list;
                d.callback = &cmd;
                draws.push_back(d);
                continue;
            }
            // Checking the offset first keeps the unsigned subtraction from wrapping. With 10
            // indices, offset 8 and count 3, only 2 remain, so the command is skipped.
            if (cmd.ElemCount == 0 || cmd.IdxOffset > listIndices || cmd.ElemCount > listIndices - cmd.IdxOffset) continue;
            // Clipped to the framebuffer; a rectangle that is not a number shows nothing.
            const float x0 = std::max((cmd.ClipRect.x - pos.x) * scale.x, 0.0f), y0 = std::max((cmd.ClipRect.y - pos.y) * scale.y, 0.0f);
            const float x1 = std::min((cmd.ClipRect.z - pos.x) * scale.x, fw), y1 = std::min((cmd.ClipRect.w - pos.y) * scale.y, fh);
            if (!(x1 > x0 && y1 > y0) || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) continue;
            Draw d;
            d.texture = cmd.TextureId;
            d.firstIndex = static_cast<uint32_t>(indices.size());
            d.count = cmd.ElemCount;
            d.x = static_cast<int>(x0);
            // GL measures the scissor box from the bottom: in a 600 pixel high framebuffer, a clip
            // from 100 to 150 gives y 450 and height 50.
            d.y = static_cast<int>(fh - y1);
            d.w = static_cast<int>(x1 - x0);
            d.h = static_cast<int>(y1 - y0);
            d.list = &list;
            // Indices count from their own list's vertices. If earlier lists brought 100 vertices
            // and VtxOffset is 0, index 5 becomes 105.
            const uint32_t base = listBase + cmd.VtxOffset;
            const ImDrawIdx* src = list.IdxBuffer.Data + cmd.IdxOffset;
            for (unsigned i = 0; i < cmd.ElemCount; ++i) indices.push_back(base + src[i]);
            draws.push_back(d);
        }
    }
}

bool ImGuiDrawRenderer::Init(std::string* error) {
    if (m_Program) return true;
    const unsigned program = BuildGlProgram(ENG_GLSL_VERSION, kVertex, kFragment, "UI shader program", error);
    // Nothing has been stored yet, so a failed Init can be tried again.
    if (!program) return false;
    m_Program = program;
    m_Projection = glGetUniformLocation(program, "uProjection");
    glUseProgram(program);
    // The sampler's unit is kept in the program, so setting it once is enough; it matches the unit
    // SetState activates.
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glUseProgram(0);

    // The vertex array keeps the layout and the index buffer; the buffers are refilled each frame.
    glGenVertexArrays(1, &m_Vao);
    glGenBuffers(1, &m_Vbo);
    glGenBuffers(1, &m_Ebo);
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    // The bound vertex array records this binding, so it must be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Ebo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    constexpr auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // Normalised: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void ImGuiDrawRenderer::SetState(const ImDrawData& data, int fbWidth, int fbHeight) {
    glViewport(0, 0, fbWidth, fbHeight);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha adds up as coverage: 0.5 drawn over 0.5 leaves 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(m_Program);
    // Display units to clip space, y down.
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Stored column by column. For a display at 0,0 sized 800 by 600, x 0 maps to -1 and 800 to 1,
    // while y 0 maps to 1 and 600 to -1.
    const float projection[16] = {
        2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1,
    };
    glUniformMatrix4fv(m_Projection, 1, GL_FALSE, projection);
    glBindVertexArray(m_Vao);
    glActiveTexture(GL_TEXTURE0);
}

void ImGuiDrawRenderer::Render(const ImDrawData& data, int fbWidth, int fbHeight) {
    // The negated comparisons also turn away sizes that are not a number; a zero size would divide
    // by zero in the projection.
    if (!m_Program || fbWidth <= 0 || fbHeight <= 0 || !(data.DisplaySize.x > 0) || !(data.DisplaySize.y > 0)) return;
    m_Batch.Build(data, fbWidth, fbHeight);
    if (m_Batch.draws.empty()) return;
    SetState(data, fbWidth, fbHeight);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Batch.vertices.size() * sizeof(ImDrawVert)), m_Batch.vertices.data(),
                 GL_STREAM_DRAW);
    // Goes to this renderer's index buffer only because SetState has bound the vertex array.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Batch.indices.size() * sizeof(uint32_t)), m_Batch.indices.data(),
                 GL_STREAM_DRAW);
    // A separate flag, since a null texture id on the first draw would otherwise look already
    // bound.
    bool bound = false;
    ImTextureID texture = nullptr;
    for (const ImGuiDrawBatch::Draw& d : m_Batch.draws) {
        if (d.callback) {
            // This value is a marker to compare against, not a function to call.
            if (d.callback->UserCallback == ImDrawCallback_ResetRenderState) {
                SetState(data, fbWidth, fbHeight);
                bound = false;
            } else {
                d.callback->UserCallback(d.list, d.callback);
            }
            continue;
        }
        if (!bound || d.texture != texture) {
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(d.texture)));
            texture = d.texture;
            bound = true;
        }
        glScissor(d.x, d.y, d.w, d.h);
        // The last argument is a byte offset into the index buffer: first index 300 starts at byte
        // 1200.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(d.firstIndex) * sizeof(uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

void ImGuiDrawRenderer::Release() {
    if (!m_Program) return;
    glDeleteBuffers(1, &m_Vbo);
    glDeleteBuffers(1, &m_Ebo);
    glDeleteVertexArrays(1, &m_Vao);
    glDeleteProgram(m_Program);
    // Zeroed ids make a repeated Release harmless and let Init build everything anew.
    m_Program = m_Vao = m_Vbo = m_Ebo = 0;
    m_Projection = -1;
}

} // namespace eng
