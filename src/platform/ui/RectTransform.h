#pragma once
#include <array>

#include <glm/glm.hpp>

#include "platform/scene/Transform.h"

namespace eng {

// A 2D rectangle in the parent's rectangle, for user-interface widgets. The anchors are
// fractions of the parent rectangle; the pivot is the point of this rectangle that the
// anchored position places, relative to the anchor reference point.
class RectTransform : public Transform {
public:
    struct Rect {
        glm::vec2 min{0.0f}, size{0.0f};
        glm::vec2 max() const { return min + size; }
        glm::vec2 center() const { return min + size * 0.5f; }
        bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    };
    enum class Axis { Horizontal, Vertical };

    glm::vec2 m_AnchorMin{0.5f};
    glm::vec2 m_AnchorMax{0.5f};
    glm::vec2 m_AnchoredPosition{0.0f};
    glm::vec2 m_SizeDelta{100.0f};
    glm::vec2 m_Pivot{0.5f};

    template <class V>
    void Fields(V& v) {
        Transform::Fields(v);
        v("m_AnchorMin", m_AnchorMin);
        v("m_AnchorMax", m_AnchorMax);
        v("m_AnchoredPosition", m_AnchoredPosition);
        v("m_SizeDelta", m_SizeDelta);
        v("m_Pivot", m_Pivot);
    }

    glm::vec2 anchorMin() const { return m_AnchorMin; }
    void anchorMin(const glm::vec2& a) { m_AnchorMin = a; }
    glm::vec2 anchorMax() const { return m_AnchorMax; }
    void anchorMax(const glm::vec2& a) { m_AnchorMax = a; }
    glm::vec2 pivot() const { return m_Pivot; }
    void pivot(const glm::vec2& p) { m_Pivot = p; }
    glm::vec2 sizeDelta() const { return m_SizeDelta; }
    void sizeDelta(const glm::vec2& s) { m_SizeDelta = s; }

    // Reads the live value: a move through the plain transform setters counts too.
    glm::vec2 anchoredPosition() const;
    void anchoredPosition(const glm::vec2& p);

    // This rectangle in its own local space (the pivot is the origin).
    Rect rect() const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Bottom left, top left, top right, bottom right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // Whether a world (canvas pixel) point lies inside, seen along z.
    bool ContainsWorldPoint(const glm::vec2& p) const;

    RectTransform* parentRect() const;
    // Where the anchors put the pivot, in the parent's local space.
    glm::vec2 anchorReference() const;
    // Places this rectangle from its anchored position, unless it was moved through the
    // plain transform setters since the last layout, in which case that move is kept.
    void ApplyLayout();

private:
    glm::vec2 m_LastLaidOut{0.0f};
    bool m_HasLayout = false;
};

} // namespace eng
