/*
 * Fits canvases to the display, places their widgets and answers what canvas groups allow.
 * ForceUpdateCanvases picks the root canvases; UpdateLayout sizes each screen-space one with the
 * scaler's factor and then walks its tree downwards. Group queries go the other way, from an
 * object up through its parents.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

ENG_REGISTER_TYPE(eng::Canvas, "Canvas");
ENG_REGISTER_TYPE(eng::CanvasScaler, "CanvasScaler");
ENG_REGISTER_TYPE(eng::CanvasGroup, "CanvasGroup");

namespace eng {

// Disabled canvases above do not count, so a nested canvas becomes a root when those over it are
// switched off.
bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    if (m_RenderMode == RenderMode::WorldSpace) return 1.0f;
    if (auto* s = GetComponentInParent<CanvasScaler>(true)) return s->scaleFactor();
    return 1.0f;
}

glm::vec2 Canvas::canvasSize() const {
    // The floor keeps a zero factor from dividing by zero. At factor 2, a 1080 by 1920 display
    // covers 540 by 960 units.
    const float s = std::max(1e-6f, scaleFactor());
    return glm::vec2(Application::screenWidth(), Application::screenHeight()) / s;
}

namespace {
void LayoutTree(Transform* t) {
    // Works top down: a grid runs before its children are placed, and each child is placed before
    // its own children. An inactive child is skipped with its whole subtree.
    if (auto* grid = t->gameObject()->GetComponent<GridLayoutGroup>(); grid && grid->isActiveAndEnabled()) grid->SetLayout();
    for (Transform* c : t->children()) {
        if (!c->gameObject()->activeSelf()) continue;
        if (auto* rt = dynamic_cast<RectTransform*>(c)) rt->ApplyLayout();
        LayoutTree(c);
    }
}
} // namespace

void Canvas::UpdateLayout() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (rt && m_RenderMode != RenderMode::WorldSpace && isRootCanvas()) {
        const float s = std::max(1e-6f, scaleFactor());
        // Centred anchors and pivot, a position at mid-display and the scale s make the rectangle
        // cover the display exactly: 540 units times 2 is 1080 pixels.
        rt->m_AnchorMin = rt->m_AnchorMax = rt->m_Pivot = glm::vec2(0.5f);
        rt->m_SizeDelta = canvasSize();
        rt->position(glm::vec3(Application::screenWidth() * 0.5f, Application::screenHeight() * 0.5f, 0.0f));
        rt->rotation(glm::quat(1, 0, 0, 0));
        rt->localScale(glm::vec3(s, s, 1.0f));
    }
    LayoutTree(transform());
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : Active())
        if (c->isRootCanvas()) c->UpdateLayout();
}

float CanvasScaler::scaleFactorFor(float w, float h) const {
    if (m_UiScaleMode == ScaleMode::ConstantPixelSize) return m_ScaleFactor;
    const float rw = std::max(1.0f, m_ReferenceResolution.x), rh = std::max(1.0f, m_ReferenceResolution.y);
    const float sx = w / rw, sy = h / rh;
    switch (m_ScreenMatchMode) {
    // For a 1080 by 2400 display and a 1080 by 1920 reference the ratios are 1 and 1.25; Expand
    // takes 1, Shrink 1.25.
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    const float m = std::clamp(m_MatchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms makes opposite ratios cancel: 2 and 0.5 at match 0.5 give 1, where a
    // plain average would give 1.25.
    return std::exp2(std::log2(sx) * (1.0f - m) + std::log2(sy) * m);
}

float CanvasScaler::scaleFactor() const {
    return scaleFactorFor(static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight()));
}

float CanvasScaler::DisplayDiagonalInches(float widthPx, float heightPx, float dpi) {
    // The negated test also catches NaN. Infinity is below no threshold, so MatchByDiagonal then
    // matches the height.
    if (!(dpi > 0.0f)) return std::numeric_limits<float>::infinity();
    const float w = widthPx / dpi, h = heightPx / dpi;
    return std::sqrt(w * w + h * h);
}

float CanvasScaler::DisplayDiagonalInches() {
    return DisplayDiagonalInches(static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight()),
                                 Application::dpi());
}

void CanvasScaler::MatchByDiagonal(float diagonalInches, float thresholdInches) {
    m_MatchWidthOrHeight = diagonalInches < thresholdInches ? 0.0f : 1.0f;
}

namespace {
// Visits enabled groups from the nearest upwards until f returns false. A group that ignores its
// parents is still visited itself before the walk ends.
template <class F>
void WalkGroups(const GameObject* go, F&& f) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        auto* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!f(*g)) return;
        if (g->m_IgnoreParentGroups) return;
    }
}
} // namespace

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    // The assignment is also the return value, so the first blocking group both sets the answer
    // and ends the walk.
    WalkGroups(go, [&](const CanvasGroup& g) { return (ok = g.m_BlocksRaycasts); });
    return ok;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    WalkGroups(go, [&](const CanvasGroup& g) { return (ok = g.m_Interactable); });
    return ok;
}

float CanvasGroup::Alpha(const GameObject* go) {
    float a = 1.0f;
    // Returns true to go on through the parents; two nested groups at 0.5 give 0.25.
    WalkGroups(go, [&](const CanvasGroup& g) {
        a *= g.m_Alpha;
        return true;
    });
    return a;
}

} // namespace eng
