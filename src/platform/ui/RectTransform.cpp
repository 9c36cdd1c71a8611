/*
 * Computes a rectangle from anchors, pivot and size delta, and keeps the anchored position in step
 * with the plain local position. Sizes are worked out on demand up the chain of parents, while the
 * local position is stored and has to be refreshed by the position setter or ApplyLayout.
 * m_LastLaidOut holds the position last settled here; a different local position means the
 * transform was moved by other means.
 */
#include "platform/ui/RectTransform.h"

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(eng::RectTransform, "RectTransform");

namespace eng {

RectTransform* RectTransform::parentRect() const { return dynamic_cast<RectTransform*>(parent()); }

RectTransform::Rect RectTransform::rect() const {
    const RectTransform* p = parentRect();
    const glm::vec2 ps = p ? p->rect().size : glm::vec2(0.0f);
    Rect r;
    // In a parent 200 wide, anchors 0 and 1 with a delta of -20 give 180. Equal anchors, or no
    // parent rectangle, leave the delta alone as the size.
    r.size = ps * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
    r.min = -m_Pivot * r.size;
    return r;
}

glm::vec2 RectTransform::anchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) return glm::vec2(0.0f);
    const Rect pr = p->rect();
    // The pivot picks a point between the anchors: a parent from -100 to 100, anchors 0 and 1 and
    // pivot 0.25 give -50.
    return pr.min + pr.size * (m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot);
}

glm::vec2 RectTransform::anchoredPosition() const {
    const glm::vec2 local(m_LocalPosition);
    if (m_HasLayout && local != m_LastLaidOut) return local - anchorReference();
    return m_AnchoredPosition;
}

void RectTransform::anchoredPosition(const glm::vec2& p) {
    m_AnchoredPosition = p;
    const glm::vec2 local = anchorReference() + p;
    m_LocalPosition.x = local.x;
    m_LocalPosition.y = local.y;
    m_LastLaidOut = local;
    m_HasLayout = true;
    MarkMoved();
}

void RectTransform::ApplyLayout() {
    const glm::vec2 ref = anchorReference();
    const glm::vec2 local(m_LocalPosition);
    // This test comes first so that a plain move made since the last layout becomes the new
    // anchored position instead of being overwritten.
    if (m_HasLayout && local != m_LastLaidOut) {
        m_AnchoredPosition = local - ref;
    } else if (!m_HasLayout && m_AnchoredPosition == glm::vec2(0.0f) && local != glm::vec2(0.0f)) {
        // Built in code or a file with a plain position and no anchored one.
        m_AnchoredPosition = local - ref;
    } else {
        m_LocalPosition.x = ref.x + m_AnchoredPosition.x;
        m_LocalPosition.y = ref.y + m_AnchoredPosition.y;
    }
    m_LastLaidOut = glm::vec2(m_LocalPosition);
    m_HasLayout = true;
    MarkMoved();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* p = parentRect();
    const glm::vec2 ps = p ? p->rect().size : glm::vec2(0.0f);
    const int i = axis == Axis::Horizontal ? 0 : 1;
    // Solves rect() for the delta: size 150 in a parent 200 wide with anchors 0 and 1 needs -50.
    m_SizeDelta[i] = size - ps[i] * (m_AnchorMax[i] - m_AnchorMin[i]);
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const glm::vec2 mx = r.max();
    return {TransformPoint({r.min.x, r.min.y, 0}), TransformPoint({r.min.x, mx.y, 0}), TransformPoint({mx.x, mx.y, 0}),
            TransformPoint({mx.x, r.min.y, 0})};
}

bool RectTransform::ContainsWorldPoint(const glm::vec2& p) const {
    // Through the inverse matrix so that scale and rotation of the widget count.
    const glm::mat4 inv = worldToLocalMatrix();
    const glm::vec4 origin = inv * glm::vec4(p, 0.0f, 1.0f);
    const glm::vec4 dir = inv * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
    glm::vec2 local(origin);
    if (std::abs(dir.z) > 1e-8f) {
        // Follows the z line through the point to the widget's own z = 0 plane. A widget seen
        // edge-on has no such crossing, so the unprojected point is used.
        const float t = -origin.z / dir.z;
        local = glm::vec2(origin + dir * t);
    }
    return rect().Contains(local);
}

} // namespace eng
