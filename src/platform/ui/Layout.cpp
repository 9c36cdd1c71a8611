/*
 * Places child rectangles in a grid and moves a content rectangle within a viewport. The grid half
 * counts its active rectangle children, derives columns and rows from that count, the constraint
 * and its own size, then writes anchors, size and position to each child. The scroll half compares
 * content and viewport in the viewport's local space and adds a shift per axis to the content's
 * anchored position. No measurements are kept between calls, so each call works from the current
 * rectangles.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

ENG_REGISTER_TYPE(eng::GridLayoutGroup, "GridLayoutGroup");
ENG_REGISTER_TYPE(eng::ScrollRect, "ScrollRect");

namespace eng {

// Must filter children exactly as SetLayout does, or the cell indices there would run past the
// grid sized from this count.
int GridLayoutGroup::ActiveChildCount() const {
    int n = 0;
    for (Transform* c : transform()->children())
        if (c->gameObject()->activeSelf() && dynamic_cast<RectTransform*>(c)) ++n;
    return n;
}

glm::ivec2 GridLayoutGroup::GridSize() const {
    const int n = ActiveChildCount();
    if (n == 0) return {0, 0};
    auto* rt = dynamic_cast<RectTransform*>(transform());
    const glm::vec2 size = rt ? rt->rect().size : glm::vec2(0.0f);
    const int count = std::max(1, m_ConstraintCount);
    auto fit = [](float room, float cell, float gap) {
        // A row of k cells has k - 1 gaps, so one extra gap in the room lets it divide evenly:
        // room 320, cell 100 and gap 10 give 330 / 110 = 3. The 0.001 keeps an exact fit from
        // rounding down, and a room too small for one cell still gives 1.
        return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / std::max(1e-3f, cell + gap))));
    };
    int cols = 1, rows = 1;
    if (m_Constraint == Constraint::FixedColumnCount) {
        cols = std::min(count, n);
        // Rounds up so a part-filled last row counts: 7 children at 3 columns take 3 rows.
        rows = (n + count - 1) / count;
    } else if (m_Constraint == Constraint::FixedRowCount) {
        rows = std::min(count, n);
        cols = (n + count - 1) / count;
    } else if (m_StartAxis == Axis::Horizontal) {
        cols = std::min(n, fit(size.x - m_Padding.horizontal(), m_CellSize.x, m_Spacing.x));
        rows = (n + cols - 1) / cols;
    } else {
        rows = std::min(n, fit(size.y - m_Padding.vertical(), m_CellSize.y, m_Spacing.y));
        cols = (n + rows - 1) / rows;
    }
    return {cols, rows};
}

void GridLayoutGroup::SetLayout() {
    const glm::ivec2 grid = GridSize();
    if (grid.x == 0) return;
    int i = 0;
    for (Transform* c : transform()->children()) {
        auto* child = dynamic_cast<RectTransform*>(c);
        if (!child || !c->gameObject()->activeSelf()) continue;
        int col, row;
        if (m_StartAxis == Axis::Horizontal) {
            col = i % grid.x;
            row = i / grid.x;
        } else {
            row = i % grid.y;
            col = i / grid.y;
        }
        // The far corners mirror the index: with 3 columns, column 0 becomes 2.
        if (m_StartCorner == Corner::UpperRight || m_StartCorner == Corner::LowerRight) col = grid.x - 1 - col;
        if (m_StartCorner == Corner::LowerLeft || m_StartCorner == Corner::LowerRight) row = grid.y - 1 - row;
        const glm::vec2 pv = child->pivot();
        // Both anchors sit at the parent's top left, so the size delta alone is the cell size.
        // They must be set before the anchored position, whose setter reads them to find the local
        // position.
        child->anchorMin({0.0f, 1.0f});
        child->anchorMax({0.0f, 1.0f});
        child->sizeDelta(m_CellSize);
        // The pivot share of the cell is added because the position places the pivot: left padding
        // 10, cell 100, gap 5, column 1 and pivot 0.5 give 10 + 105 + 50 = 165. Rows go down,
        // hence the negative y.
        child->anchoredPosition({m_Padding.m_Left + col * (m_CellSize.x + m_Spacing.x) + m_CellSize.x * pv.x,
                                 -(m_Padding.m_Top + row * (m_CellSize.y + m_Spacing.y) + m_CellSize.y * (1.0f - pv.y))});
        ++i;
    }
}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = m_Viewport.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

namespace {
struct Spans {
    RectTransform::Rect view, content;
};
// Only the content's position is converted, not its size, so the two rectangles compare directly
// while the content has the viewport's scale and rotation.
bool Measure(RectTransform* content, RectTransform* view, Spans& out) {
    if (!content || !view) return false;
    out.view = view->rect();
    out.content = content->rect();
    // The content sits inside the viewport; its own rectangle moved by its local position.
    const glm::vec3 at = view->InverseTransformPoint(content->position());
    out.content.min += glm::vec2(at);
    return true;
}
} // namespace

void ScrollRect::ScrollBy(const glm::vec2& pixels) {
    RectTransform* content = m_Content.get();
    RectTransform* view = viewport();
    if (!content || !view) return;
    const glm::vec3 scale = view->lossyScale();
    // Display pixels become viewport units: 30 pixels at scale 2 move the content by 15. The lower
    // bound prevents a division by zero.
    glm::vec2 d(pixels.x / std::max(1e-6f, scale.x), pixels.y / std::max(1e-6f, scale.y));
    if (!m_Horizontal) d.x = 0;
    if (!m_Vertical) d.y = 0;
    content->anchoredPosition(content->anchoredPosition() + d);
    if (m_Clamped) Clamp();
}

void ScrollRect::OnDrag(PointerEventData& e) { ScrollBy(e.delta); }

void ScrollRect::Clamp() {
    Spans s;
    if (!Measure(m_Content.get(), viewport(), s)) return;
    glm::vec2 shift(0.0f);
    for (int a = 0; a < 2; ++a) {
        const float vmin = s.view.min[a], vmax = s.view.max()[a], cmin = s.content.min[a], csize = s.content.size[a];
        float target = cmin;
        if (csize <= s.view.size[a]) target = a == 0 ? vmin : vmax - csize; // short content: left / top
        else target = std::clamp(cmin, vmax - csize, vmin);
        shift[a] = target - cmin;
    }
    RectTransform* content = m_Content.get();
    content->anchoredPosition(content->anchoredPosition() + shift);
}

glm::vec2 ScrollRect::normalizedPosition() const {
    Spans s;
    if (!Measure(m_Content.get(), viewport(), s)) return glm::vec2(0.0f);
    glm::vec2 n(0.0f);
    for (int a = 0; a < 2; ++a) {
        const float room = s.content.size[a] - s.view.size[a];
        // With 200 units of room and the content 50 below the view's minimum, this gives 0.25.
        // Content that fits reports left and top, the ends where Clamp puts it.
        n[a] = room > 0.0f ? (s.view.min[a] - s.content.min[a]) / room : (a == 1 ? 1.0f : 0.0f);
    }
    return n;
}

void ScrollRect::normalizedPosition(const glm::vec2& n) {
    Spans s;
    if (!Measure(m_Content.get(), viewport(), s)) return;
    glm::vec2 shift(0.0f);
    for (int a = 0; a < 2; ++a) {
        const float room = s.content.size[a] - s.view.size[a];
        // An axis whose content fits has nowhere to scroll and keeps its position.
        if (room <= 0.0f) continue;
        const float target = s.view.min[a] - std::clamp(n[a], 0.0f, 1.0f) * room;
        shift[a] = target - s.content.min[a];
    }
    RectTransform* content = m_Content.get();
    content->anchoredPosition(content->anchoredPosition() + shift);
}

} // namespace eng
