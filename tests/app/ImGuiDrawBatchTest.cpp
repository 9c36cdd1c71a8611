// The UI draw data flattened for the GPU: indices into one vertex array, scissor boxes in
// framebuffer pixels from the bottom left, and commands that cannot be drawn left out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/app/ImGuiDrawRenderer.h"

namespace {

using eng::ImGuiDrawBatch;

// Draw lists filled by hand (no ImGui context needed): each with `vertices` vertices and commands over its own indices.
struct Lists {
    // Held by pointer so that the reference Add returns stays valid when the vector grows.
    std::vector<std::unique_ptr<ImDrawList>> lists;
    std::vector<ImDrawList*> pointers;
    ImDrawData data;

    ImDrawList& Add(int vertices, const std::vector<ImDrawIdx>& indices) {
        // A list without shared data is enough, since the tests fill its buffers directly and call
        // no drawing functions.
        lists.push_back(std::make_unique<ImDrawList>(nullptr));
        ImDrawList& l = *lists.back();
        // The x position is the vertex's number within its own list, which lets a test tell where
        // a list begins after flattening.
        for (int i = 0; i < vertices; ++i) l.VtxBuffer.push_back(ImDrawVert{ImVec2(float(i), 0), ImVec2(0, 0), IM_COL32_WHITE});
        for (ImDrawIdx i : indices) l.IdxBuffer.push_back(i);
        return l;
    }
    static ImDrawCmd Cmd(ImVec4 clip, unsigned idxOffset, unsigned count, intptr_t texture = 1, unsigned vtxOffset = 0) {
        ImDrawCmd c;
        c.ClipRect = clip;
        // The texture is only a number to compare; nothing dereferences it.
        c.TextureId = reinterpret_cast<ImTextureID>(texture);
        c.IdxOffset = idxOffset;
        c.ElemCount = count;
        c.VtxOffset = vtxOffset;
        return c;
    }
    // A display of 100 x 50 units at (10, 20), framebuffer scale 2: 200 x 100 pixels.
    const ImDrawData& Data() {
        // Rebuilt on each call, since lists may have been added. The result points into this
        // object, so it must not outlive it.
        pointers.clear();
        for (auto& l : lists) pointers.push_back(l.get());
        data.Valid = true;
        data.CmdLists = pointers.data();
        data.CmdListsCount = static_cast<int>(pointers.size());
        data.DisplayPos = ImVec2(10, 20);
        data.DisplaySize = ImVec2(100, 50);
        data.FramebufferScale = ImVec2(2, 2);
        return data;
    }
};

// The display's own rectangle: from (10, 20) to (10 + 100, 20 + 50).
const ImVec4 kWhole(10, 20, 110, 70);

TEST(ImGuiDrawBatch, PutsAllListsInOneVertexArrayWithIndicesRebased) {
    Lists f;
    ImDrawList& a = f.Add(4, {0, 1, 2, 2, 3, 0});
    a.CmdBuffer.push_back(Lists::Cmd(kWhole, 0, 3, 7));
    a.CmdBuffer.push_back(Lists::Cmd(kWhole, 3, 3, 8));
    // The first list has 4 vertices, so this list's indices 0, 1, 2 become 4, 5, 6. The second
    // command adds its vertex offset of 3 as well: 4 + 3 + 0 = 7, then 8 and 9.
    ImDrawList& b = f.Add(6, {0, 1, 2, 0, 1, 2});
    b.CmdBuffer.push_back(Lists::Cmd(kWhole, 0, 3, 7));
    b.CmdBuffer.push_back(Lists::Cmd(kWhole, 3, 3, 7, 3)); // a vertex offset inside the list
    ImGuiDrawBatch batch;
    batch.Build(f.Data(), 200, 100);
    ASSERT_EQ(batch.vertices.size(), 10u);
    EXPECT_EQ(batch.vertices[4].pos.x, 0.0f) << "the second list's vertices follow the first's";
    EXPECT_EQ(batch.indices, (std::vector<uint32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 7, 8, 9}));
    ASSERT_EQ(batch.draws.size(), 4u);
    // Positions in the joined index array: the second list starts at 6, after the first one's six
    // indices.
    const uint32_t first[] = {0, 3, 6, 9};
    const intptr_t texture[] = {7, 8, 7, 7};
    // Neighbouring commands with the same texture, here the last two, still give separate draws.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(batch.draws[i].firstIndex, first[i]) << i;
        EXPECT_EQ(batch.draws[i].count, 3u) << i;
        EXPECT_EQ(reinterpret_cast<intptr_t>(batch.draws[i].texture), texture[i]) << i;
        EXPECT_EQ(batch.draws[i].callback, nullptr);
    }

    // A second frame starts over.
    Lists g;
    g.Add(3, {0, 1, 2}).CmdBuffer.push_back(Lists::Cmd(kWhole, 0, 3));
    batch.Build(g.Data(), 200, 100);
    // 3 and not 13: nothing of the previous build's 10 vertices remains.
    EXPECT_EQ(batch.vertices.size(), 3u);
    EXPECT_EQ(batch.indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(batch.draws.size(), 1u);
}

TEST(ImGuiDrawBatch, ScissorBoxesAreFramebufferPixelsClippedToTheFramebuffer) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        ImVec4 clip;
        bool drawn;
        // Expected box in pixels; left at zero and not compared when nothing is drawn.
        int x, y, w, h;
    };
    // Take "over the edges": cut to the display it covers units 0..100 across and 0..25 down from
    // the corner, which is 200 x 50 pixels at scale 2. Its lower edge lies 50 pixels from the top
    // of a 100 pixel framebuffer, so y from the bottom is 100 - 50 = 50.
    const Case cases[] = {
        {"the whole display", kWhole, true, 0, 0, 200, 100},
        // Units (20..60, 25..45) from the display's corner, doubled; y counted from the bottom.
        {"inside", ImVec4(30, 45, 70, 65), true, 40, 10, 80, 40},
        {"over the edges", ImVec4(-50, -50, 500, 45), true, 0, 50, 200, 50},
        {"without bounds", ImVec4(-inf, -inf, inf, inf), true, 0, 0, 200, 100},
        {"left of the display", ImVec4(-50, 20, 5, 70), false, 0, 0, 0, 0},
        {"below the display", ImVec4(10, 80, 110, 90), false, 0, 0, 0, 0},
        {"empty", ImVec4(30, 30, 30, 60), false, 0, 0, 0, 0},
        {"inside out", ImVec4(60, 60, 30, 30), false, 0, 0, 0, 0},
        {"not a number", ImVec4(nan, 20, 110, 70), false, 0, 0, 0, 0},
        {"not a number at the far corner", ImVec4(10, 20, 110, nan), false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Lists f;
        f.Add(3, {0, 1, 2}).CmdBuffer.push_back(Lists::Cmd(c.clip, 0, 3));
        ImGuiDrawBatch batch;
        batch.Build(f.Data(), 200, 100);
        // Must be an ASSERT, because draws[0] is read below and would not exist if the command had
        // been dropped.
        ASSERT_EQ(batch.draws.size(), c.drawn ? 1u : 0u) << c.what;
        if (!c.drawn) {
            // A dropped command must not leave its indices behind either.
            EXPECT_TRUE(batch.indices.empty()) << c.what;
            continue;
        }
        const ImGuiDrawBatch::Draw& d = batch.draws[0];
        EXPECT_EQ(d.x, c.x) << c.what;
        EXPECT_EQ(d.y, c.y) << c.what;
        EXPECT_EQ(d.w, c.w) << c.what;
        EXPECT_EQ(d.h, c.h) << c.what;
    }
}

// Only its address matters, as a mark on the command; the test never calls it.
void Callback(const ImDrawList*, const ImDrawCmd*) {}

TEST(ImGuiDrawBatch, LeavesOutCommandsPastTheirIndicesAndKeepsCallbacksInOrder) {
    Lists f;
    ImDrawList& l = f.Add(3, {0, 1, 2});
    l.CmdBuffer.push_back(Lists::Cmd(kWhole, 0, 4)); // one index too many
    l.CmdBuffer.push_back(Lists::Cmd(kWhole, 4, 1)); // starts past the end
    // In 32 bits the sum wraps round to 1, which is within the 3 indices, so a plain check of
    // offset plus count would let it through.
    l.CmdBuffer.push_back(Lists::Cmd(kWhole, 0xFFFFFFFFu, 2)); // offset and count overflow together
    l.CmdBuffer.push_back(Lists::Cmd(kWhole, 0, 0)); // nothing to draw
    // It has no elements, like the command before it, yet must be kept because it carries a
    // callback.
    ImDrawCmd cb = Lists::Cmd(kWhole, 0, 0);
    cb.UserCallback = Callback;
    l.CmdBuffer.push_back(cb);
    l.CmdBuffer.push_back(Lists::Cmd(kWhole, 0, 3));
    ImGuiDrawBatch batch;
    batch.Build(f.Data(), 200, 100);
    ASSERT_EQ(batch.draws.size(), 2u);
    // The batch points at the list's own command, the fifth one added. The address holds because
    // nothing is added to the buffer after the build.
    EXPECT_EQ(batch.draws[0].callback, &l.CmdBuffer[4]);
    EXPECT_EQ(batch.draws[0].list, &l);
    EXPECT_EQ(batch.draws[1].callback, nullptr);
    EXPECT_EQ(batch.draws[1].count, 3u);
    // Only the last command contributes indices; the four dropped ones and the callback add none.
    EXPECT_EQ(batch.indices.size(), 3u);

    // No framebuffer: nothing at all.
    batch.Build(f.Data(), 0, 100);
    // The batch still held two draws from the build before, so this also shows that they are
    // cleared when there is nothing to draw.
    EXPECT_TRUE(batch.draws.empty());
    EXPECT_TRUE(batch.vertices.empty());
}

} // namespace
