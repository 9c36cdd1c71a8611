/*
 * Draws the screen-space canvases into ImGui's background list and records what they show. Draw
 * stores the viewport, gathers and sorts the root canvases, lays each one out and walks its
 * objects through DrawTree, which passes images, texts and particle systems to their own methods.
 * Those methods turn y-up canvas pixels into y-down ImGui coordinates and fill the lists of drawn
 * texts, covered areas and opaque panels. At the end, Draw removes texts that a later panel hides.
 * The lists describe one Draw call and are rebuilt by the next, while loaded textures stay cached.
 */
#include "platform/app/UiDrawer.h"
#include "platform/app/GlTexture.h"

#include "platform/app/GlApi.h"
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <stb/stb_image.h>

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIParticleEmitter.h"

namespace eng {

namespace {
ImU32 ToImColor(const Color& c) {
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 128 instead of 127.
    auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}
constexpr float kPi = 3.14159265358979f;
// A panel at least this opaque hides what lies under it, so world texts keep clear of it.
constexpr float kCoveringAlpha = 0.3f;

// A shadow fades with its graphic (or, without graphic alpha, at least with the canvas group).
Color ShadowColor(const Shadow& shadow, const Graphic& graphic) {
    Color c = shadow.effectColor();
    c.a *= shadow.m_UseGraphicAlpha ? graphic.drawColor().a : CanvasGroup::Alpha(graphic.gameObject());
    return c;
}
} // namespace

// Returns the GL texture for a picture file, loading it on first use. The file is always expanded
// to four channels to match GL_RGBA. A result of 0 makes DrawImage fall back to a plain panel.
unsigned UiDrawer::Texture(const std::string& path) {
    if (auto it = m_Textures.find(path); it != m_Textures.end()) return it->second;
    unsigned tex = 0;
    int w = 0, h = 0, n = 0;
    if (unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4)) {
        tex = CreateGlTexture(GL_RGBA, w, h, GL_RGBA, px);
        stbi_image_free(px);
    }
    m_Textures[path] = tex; // 0 is remembered too: a broken file is not read every frame
    return tex;
}

// Undoes the viewport offset and scale but keeps y pointing down, so the result is measured from
// the viewport's top-left corner. With m_X at 100 and a scale of 0.5, ImGui x 150 becomes pixel
// 100. A scale of zero or less is treated as 1 to avoid dividing by it.
ScreenRect UiDrawer::ToPixels(float x0, float y0, float x1, float y1) const {
    const float k = m_Scale > 0 ? 1.0f / m_Scale : 1.0f;
    return {(x0 - m_X) * k, (y0 - m_Y) * k, (x1 - m_X) * k, (y1 - m_Y) * k};
}

void UiDrawer::Draw(float originX, float originY, float width, float height, float scale) {
    m_X = originX;
    m_Y = originY;
    m_W = width;
    m_H = height;
    m_Scale = scale;
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    dl->PushClipRect(ImVec2(m_X, m_Y), ImVec2(m_X + m_W * m_Scale, m_Y + m_H * m_Scale), true);
    m_Roots.clear();
    m_Drawn.clear();
    m_Covered.clear();
    m_Opaque.clear();
    // Nested canvases are not collected here; DrawTree reaches them through their root, in
    // hierarchy order.
    for (Canvas* c : Canvas::All())
        if (c->isActiveAndEnabled() && c->isRootCanvas() && c->renderMode() != Canvas::RenderMode::WorldSpace) m_Roots.push_back(c);
    // A stable sort keeps canvases with equal sorting order in the order Canvas::All gives them,
    // so they do not swap places between frames.
    std::stable_sort(m_Roots.begin(), m_Roots.end(), [](Canvas* a, Canvas* b) { return a->m_SortingOrder < b->m_SortingOrder; });
    for (Canvas* c : m_Roots) {
        // Layout comes first because the drawing methods read the resulting world corners.
        c->UpdateLayout();
        DrawTree(c->gameObject(), dl);
    }
    dl->PopClipRect();
    // A panel stored with the count 2 was drawn after texts 0 and 1, so it can hide those but not
    // text 2. One panel has to contain the whole text; two that cover half each do not count.
    const auto hidden = [this](size_t index, const ScreenRect& r) {
        for (const auto& [before, o] : m_Opaque)
            if (before > index && o.x0 <= r.x0 && o.y0 <= r.y0 && o.x1 >= r.x1 && o.y1 >= r.y1) return true;
        return false;
    };
    // The survivors go into a new vector, because the counts in m_Opaque refer to positions in the
    // unfiltered list.
    std::vector<DrawnText> seen;
    for (size_t k = 0; k < m_Drawn.size(); ++k)
        if (!hidden(k, m_Drawn[k].rect)) seen.push_back(std::move(m_Drawn[k]));
    m_Drawn = std::move(seen);
}

// Draws the object before its children, so children appear on top. An inactive object ends the
// walk for its whole subtree, whereas a disabled component is skipped alone.
void UiDrawer::DrawTree(GameObject* go, ImDrawList* dl) {
    if (!go->activeInHierarchy()) return;
    for (auto& c : go->components()) {
        if (!c->enabled()) continue;
        if (auto* img = dynamic_cast<Image*>(c.get())) DrawImage(*img, dl);
        else if (auto* txt = dynamic_cast<Text*>(c.get())) DrawText(*txt, dl);
        else if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) DrawParticles(*ps, dl);
    }
    for (Transform* child : go->transform()->children()) DrawTree(child->gameObject(), dl);
}

// Draws an image as a cropped picture, a pie or a panel, whichever applies first. The picture and
// pie branches return early, so shadow, rim and rounding apply to panels only.
void UiDrawer::DrawImage(const Image& image, ImDrawList* dl) {
    RectTransform* rt = image.rectTransform();
    if (!rt) return;
    const auto corners = rt->GetWorldCorners(); // bottom-left, top-left, top-right, bottom-right
    auto toIm = [&](const glm::vec3& p) { return ImVec2(m_X + p.x * m_Scale, m_Y + (m_H - p.y) * m_Scale); };
    ImVec2 q[4] = {toIm(corners[0]), toIm(corners[1]), toIm(corners[2]), toIm(corners[3])};
    const ImU32 col = ToImColor(image.drawColor());
    // Tests the colour after rounding to 8 bits, so an image too faint to show is neither drawn
    // nor counted as covering anything.
    if ((col >> IM_COL32_A_SHIFT) == 0) return;
    const float fill = image.m_Type == Image::Type::Filled ? image.fillAmount() : 1.0f;
    if (fill <= 0.0f) return;

    // Axis-aligned rectangle in ImGui space (widgets are not rotated in practice).
    ImVec2 mn(std::min({q[0].x, q[1].x, q[2].x, q[3].x}), std::min({q[0].y, q[1].y, q[2].y, q[3].y}));
    ImVec2 mx(std::max({q[0].x, q[1].x, q[2].x, q[3].x}), std::max({q[0].y, q[1].y, q[2].y, q[3].y}));
    // Recorded before the fill trims the rectangle, so a partly filled bar keeps its full area
    // covered.
    if (image.drawColor().a >= kCoveringAlpha) m_Covered.push_back(ToPixels(mn.x, mn.y, mx.x, mx.y));
    ImVec2 uv0(0, 0), uv1(1, 1);
    if (image.m_Type == Image::Type::Filled && fill < 1.0f) {
        switch (image.m_FillMethod) {
        case Image::FillMethod::Horizontal:
            // The texture coordinates shrink with the rectangle, which crops the picture instead
            // of squeezing it. A bar from x 100 to 300 at fill 0.25 ends at 150 and shows the left
            // quarter.
            if (image.m_FillOrigin == 0) {
                mx.x = mn.x + (mx.x - mn.x) * fill;
                uv1.x = fill;
            } else {
                mn.x = mx.x - (mx.x - mn.x) * fill;
                uv0.x = 1 - fill;
            }
            break;
        case Image::FillMethod::Vertical:
            // Origin 0 fills from the bottom. ImGui's y grows downwards, so the top edge moves: y
            // 100 to 300 at fill 0.25 leaves 250 to 300.
            if (image.m_FillOrigin == 0) {
                mn.y = mx.y - (mx.y - mn.y) * fill;
                uv0.y = 1 - fill;
            } else {
                mx.y = mn.y + (mx.y - mn.y) * fill;
                uv1.y = fill;
            }
            break;
        default: {
            // Radial fills as a pie from the top, clockwise or not.
            const ImVec2 c((mn.x + mx.x) * 0.5f, (mn.y + mx.y) * 0.5f);
            const float r = 0.5f * std::min(mx.x - mn.x, mx.y - mn.y);
            // With y pointing down, -pi/2 is the top and a positive sweep runs clockwise, so a
            // clockwise fill of 0.25 goes from twelve to three o'clock.
            const float start = -kPi / 2;
            const float sweep = 2 * kPi * fill * (image.m_FillClockwise ? 1.0f : -1.0f);
            dl->PathLineTo(c);
            dl->PathArcTo(c, r, start, start + sweep, 48);
            dl->PathFillConvex(col);
            return;
        }
        }
    }
    Sprite* sprite = image.sprite();
    if (sprite && sprite->loaded() && !sprite->resolvedPath().empty()) {
        // A picture may have see-through parts, so it is not added to m_Opaque even when its tint
        // is opaque.
        if (unsigned tex = Texture(sprite->resolvedPath())) {
            dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)), mn, mx, uv0, uv1, col);
            return;
        }
    }
    // Without a picture, buttons are drawn as rounded panels and everything else as flat ones,
    // unless the image sets its own roundness.
    const bool button = image.GetComponent<Selectable>() != nullptr;
    const float side = std::min(mx.x - mn.x, mx.y - mn.y);
    // Roundness is a fraction of the shorter side; a negative or non-finite value selects the
    // default. A button with a shorter side of 40 gets a radius of 10, and the cap of 0.5 gives
    // half-round ends.
    const float roundness =
        std::isfinite(image.m_Roundness) && image.m_Roundness >= 0.0f ? std::min(image.m_Roundness, 0.5f) : (button ? 0.25f : 0.0f);
    const float rounding = roundness * side;
    if (const auto* sh = image.GetComponent<Shadow>(); sh && sh->enabled()) {
        // The shadow distance has y pointing up, hence the subtraction below. The shadow is drawn
        // before the panel so that it lies beneath.
        const glm::vec2 d = sh->effectDistance() * m_Scale;
        dl->AddRectFilled(ImVec2(mn.x + d.x, mn.y - d.y), ImVec2(mx.x + d.x, mx.y - d.y), ToImColor(ShadowColor(*sh, image)), rounding);
    }
    dl->AddRectFilled(mn, mx, col, rounding);
    // Rounded corners would leave part of a text visible, so only square panels qualify. The
    // current text count marks which texts came earlier.
    if (rounding <= 0.0f && image.drawColor().a >= 0.99f) m_Opaque.push_back({m_Drawn.size(), ToPixels(mn.x, mn.y, mx.x, mx.y)});
    const float rim = std::isfinite(image.m_RimWidth) ? std::clamp(image.m_RimWidth, 0.0f, 0.5f) * side : 0.0f;
    if (rim > 0.0f) {
        Color rc = image.m_RimColor;
        rc.a *= image.drawColor().a;
        const ImU32 rimCol = ToImColor(rc);
        if ((rimCol >> IM_COL32_A_SHIFT) != 0) {
            const float h = 0.5f * rim; // the stroke is centred on its path
            // Moving the path inwards by half the width keeps the rim inside the panel. A rim of 4
            // has its path 2 units in, with the corner radius reduced by 2.
            dl->AddRect(ImVec2(mn.x + h, mn.y + h), ImVec2(mx.x - h, mx.y - h), rimCol, std::max(0.0f, rounding - h), 0, rim);
        }
    }
}

bool UiDrawer::DrawsOnCanvas(const ParticleSystem& system) {
    if (dynamic_cast<const UIParticleEmitter*>(&system)) return true;
    // The root canvas decides, so a system under a nested canvas follows the mode of the outermost
    // one.
    Canvas* c = system.GetComponentInParent<Canvas>();
    return c && c->rootCanvas()->renderMode() != Canvas::RenderMode::WorldSpace;
}

// Round dots in display pixels: a canvas emitter's canvas units through its canvas, any other
// system on a canvas as its canvas-space positions and its own scale.
void UiDrawer::DrawParticles(const ParticleSystem& system, ImDrawList* dl) {
    if (system.particleCount() == 0) return;
    // The identity matrix stays for a non-local system that is not a canvas emitter, whose
    // positions are already in canvas space.
    glm::mat4 toScreen(1.0f);
    glm::vec3 offset(0.0f);
    float pixels = 1.0f;
    const bool local = system.m_SimulationSpace == ParticleSystem::SimulationSpace::Local;
    if (const auto* ui = dynamic_cast<const UIParticleEmitter*>(&system)) {
        toScreen = ui->canvasToScreenMatrix();
        pixels = ui->pixelsPerUnit();
        if (local) offset = ui->EmitterCanvasPoint();
    } else {
        if (local)
            if (const Transform* t = system.emitterTransform()) toScreen = t->localToWorldMatrix();
        pixels = std::abs(system.transform()->lossyScale().y); // a mirrored canvas still has size
    }
    if (!std::isfinite(pixels) || pixels <= 0.0f) return;
    const float alpha = CanvasGroup::Alpha(system.gameObject());
    // No dot is drawn larger than the display, whatever its size says.
    const float maxRadius = 0.5f * std::max(m_W, m_H) * m_Scale;
    for (const Particle& p : system.particles()) {
        const glm::vec3 s = glm::vec3(toScreen * glm::vec4(p.position + offset, 1.0f));
        // Particle size is a diameter. A size of 10 with 2 pixels per unit and a scale of 0.5
        // gives a radius of 5.
        const float radius = std::min(0.5f * p.size * pixels * m_Scale, maxRadius);
        // Written as a negated comparison so that a NaN radius is rejected too.
        if (!std::isfinite(s.x) || !std::isfinite(s.y) || !(radius > 0.0f)) continue;
        Color c = p.color;
        c.a *= alpha;
        const ImU32 col = ToImColor(c);
        if ((col >> IM_COL32_A_SHIFT) == 0) continue;
        dl->AddCircleFilled(ImVec2(m_X + s.x * m_Scale, m_Y + (m_H - s.y) * m_Scale), radius, col);
    }
}

// Measures the text, places it as one block within its rectangle and draws backing, shadow and
// glyphs in that order. Nothing is drawn or recorded without a font, a rectangle or visible alpha.
void UiDrawer::DrawText(const Text& text, ImDrawList* dl) {
    if (text.text().empty() || !m_Font || !(text.drawColor().a > 0.0f)) return;
    RectTransform* rt = text.rectTransform();
    if (!rt) return;
    const auto corners = rt->GetWorldCorners();
    auto toIm = [&](const glm::vec3& p) { return ImVec2(m_X + p.x * m_Scale, m_Y + (m_H - p.y) * m_Scale); };
    const ImVec2 a = toIm(corners[1]), b = toIm(corners[3]); // top-left, bottom-right
    const ImVec2 mn(std::min(a.x, b.x), std::min(a.y, b.y)), mx(std::max(a.x, b.x), std::max(a.y, b.y));
    // The rect transform carries the canvas scale, so its lossy scale turns canvas units into pixels.
    const float size = text.fontSize() * rt->lossyScale().y * m_Scale;
    // A wrap width of 0 turns wrapping off in ImGui.
    const float wrap = text.m_WordWrap ? (mx.x - mn.x) : 0.0f;
    const ImVec2 ts = m_Font->CalcTextSizeA(size, FLT_MAX, wrap, text.text().c_str());
    const int al = static_cast<int>(text.alignment());
    // Alignment values run row by row from top-left, three to a row: 5 gives column 2 and row 1,
    // the right edge at middle height.
    const int col = al % 3, row = al / 3;
    ImVec2 p(mn.x, mn.y);
    if (col == 1) p.x = (mn.x + mx.x - ts.x) * 0.5f;
    if (col == 2) p.x = mx.x - ts.x;
    if (row == 1) p.y = (mn.y + mx.y - ts.y) * 0.5f;
    if (row == 2) p.y = mx.y - ts.y;
    const ScreenRect drawn = ToPixels(p.x, p.y, p.x + ts.x, p.y + ts.y);
    if (text.m_BackingColor.a > 0.0f) {
        Color bc = text.m_BackingColor;
        bc.a *= CanvasGroup::Alpha(text.gameObject());
        // Padding follows the font size: at size 20 the backing extends 7 units at each side and
        // 2.4 above and below.
        const float padX = 0.35f * size, padY = 0.12f * size;
        const ImVec2 b0(p.x - padX, p.y - padY), b1(p.x + ts.x + padX, p.y + ts.y + padY);
        dl->AddRectFilled(b0, b1, ToImColor(bc), 0.3f * (b1.y - b0.y));
        if (bc.a >= kCoveringAlpha) m_Covered.push_back(ToPixels(b0.x, b0.y, b1.x, b1.y));
    }
    // Each text that is drawn adds one entry, which keeps the counts stored in m_Opaque in step
    // with the drawing order.
    m_Drawn.push_back({text.text(), false, drawn});
    m_Covered.push_back(drawn);
    if (const auto* sh = text.GetComponent<Shadow>(); sh && sh->enabled()) {
        const glm::vec2 d = sh->effectDistance() * m_Scale;
        // Uses the same size and wrap width as the text itself, so the shadow breaks its lines at
        // the same places.
        dl->AddText(m_Font, size, ImVec2(p.x + d.x, p.y - d.y), ToImColor(ShadowColor(*sh, text)), text.text().c_str(), nullptr, wrap);
    }
    dl->AddText(m_Font, size, p, ToImColor(text.drawColor()), text.text().c_str(), nullptr, wrap);
}

} // namespace eng
