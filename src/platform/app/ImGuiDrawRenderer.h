#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <imgui.h>

namespace eng {

// The UI's draw lists of one frame, flattened for the GPU: all vertices in one array, indices
// widened to 32 bits and pointing into it, and one draw per command in the order given.
struct ImGuiDrawBatch {
    struct Draw {
        ImTextureID texture = nullptr;
        uint32_t firstIndex = 0, count = 0;
        int x = 0, y = 0, w = 0, h = 0; // scissor box in framebuffer pixels, from the bottom left
        const ImDrawList* list = nullptr;
        const ImDrawCmd* callback = nullptr; // a user callback instead of a draw
    };
    std::vector<ImDrawVert> vertices;
    std::vector<uint32_t> indices;
    std::vector<Draw> draws;

    // A command that is clipped away, falls outside the framebuffer or has a clip rectangle that
    // is not a number is left out. A second call starts over.
    void Build(const ImDrawData& data, int framebufferWidth, int framebufferHeight);
};

// Draws ImGui's draw data with its own program, vertex array and buffers. It sets every piece
// of state it needs and reads none back: each query of GL state waits for the GPU (in a browser
// it is a round trip to a renderer that must first finish all queued work). Afterwards blending
// is on, depth test, face culling and scissor are off, and no program or vertex array is bound:
// the scene drawer sets its own state at the start of a frame.
class ImGuiDrawRenderer {
public:
    ImGuiDrawRenderer() = default;
    ImGuiDrawRenderer(const ImGuiDrawRenderer&) = delete;
    ImGuiDrawRenderer& operator=(const ImGuiDrawRenderer&) = delete;
    ~ImGuiDrawRenderer() { Release(); }

    // With the GL context current. A second call keeps what the first made.
    bool Init(std::string* error);
    // Into the whole framebuffer of the given size; nothing before Init or for an empty size.
    void Render(const ImDrawData& data, int framebufferWidth, int framebufferHeight);
    // While the GL context is still current; a second call does nothing.
    void Release();

private:
    void SetState(const ImDrawData& data, int framebufferWidth, int framebufferHeight);

    ImGuiDrawBatch m_Batch;
    unsigned m_Program = 0, m_Vao = 0, m_Vbo = 0, m_Ebo = 0;
    int m_Projection = -1;
};

} // namespace eng
