#pragma once
#include <glm/glm.hpp>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/serialize/EnumInfo.h"
#include "platform/ui/UIInput.h"

namespace eng {

class RectTransform;

struct RectOffset {
    int m_Left = 0, m_Right = 0, m_Top = 0, m_Bottom = 0;
    template <class V>
    void Fields(V& v) {
        v("m_Left", m_Left);
        v("m_Right", m_Right);
        v("m_Top", m_Top);
        v("m_Bottom", m_Bottom);
    }
    int horizontal() const { return m_Left + m_Right; }
    int vertical() const { return m_Top + m_Bottom; }
};

// Lays the active children out in cells, row by row (or column by column) from a corner.
class GridLayoutGroup : public Component {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    RectOffset m_Padding;
    glm::vec2 m_CellSize{100.0f};
    glm::vec2 m_Spacing{0.0f};
    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    Constraint m_Constraint = Constraint::Flexible;
    int m_ConstraintCount = 2;

    template <class V>
    void Fields(V& v) {
        v("m_Padding", m_Padding);
        v("m_CellSize", m_CellSize);
        v("m_Spacing", m_Spacing);
        v("m_StartCorner", m_StartCorner);
        v("m_StartAxis", m_StartAxis);
        v("m_Constraint", m_Constraint);
        v("m_ConstraintCount", m_ConstraintCount);
    }
    bool takesFrameHooks() const override { return false; }

    glm::vec2 cellSize() const { return m_CellSize; }
    void cellSize(const glm::vec2& s) { m_CellSize = s; }
    glm::vec2 spacing() const { return m_Spacing; }
    const RectOffset& padding() const { return m_Padding; }

    // Places the children now; the canvas update also runs it.
    void SetLayout();
    // Columns and rows the current children take.
    glm::ivec2 GridSize() const;

private:
    int ActiveChildCount() const;
};
ENG_ENUM_NAMES(GridLayoutGroup::Corner, UpperLeft, UpperRight, LowerLeft, LowerRight)
ENG_ENUM_NAMES(GridLayoutGroup::Axis, Horizontal, Vertical)
ENG_ENUM_NAMES(GridLayoutGroup::Constraint, Flexible, FixedColumnCount, FixedRowCount)

// Drags its content inside a viewport, kept so the content covers the viewport where it can.
// Normalized positions: 0 shows the left / bottom end, 1 the right / top end.
class ScrollRect : public Component, public PointerHandler {
public:
    Ref<RectTransform> m_Content;
    Ref<RectTransform> m_Viewport; // this object's rectangle when absent
    bool m_Horizontal = true;
    bool m_Vertical = true;
    bool m_Clamped = true;

    template <class V>
    void Fields(V& v) {
        v("m_Content", m_Content);
        v("m_Viewport", m_Viewport);
        v("m_Horizontal", m_Horizontal);
        v("m_Vertical", m_Vertical);
        v("m_Clamped", m_Clamped);
    }
    bool takesFrameHooks() const override { return false; }

    bool handlesPress() const override { return false; }
    bool handlesDrag() const override { return true; }
    void OnDrag(PointerEventData& e) override;

    // Moves the content by a distance in display pixels.
    void ScrollBy(const glm::vec2& pixels);
    glm::vec2 normalizedPosition() const;
    void normalizedPosition(const glm::vec2& n);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void horizontalNormalizedPosition(float v) { normalizedPosition({v, normalizedPosition().y}); }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void verticalNormalizedPosition(float v) { normalizedPosition({normalizedPosition().x, v}); }

private:
    RectTransform* viewport() const;
    void Clamp();
};

} // namespace eng
