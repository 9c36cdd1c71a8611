#pragma once
#include "platform/base/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/LiveList.h"

namespace eng {

// A strip along the spline on the same object: the track surface or a rail. Drawn as a box
// section swept along the spline, `m_Offset` to the side of it and `m_Height` above it.
class SplineRibbon : public Component, public LiveList<SplineRibbon> {
public:
    float m_Width = 6.0f;
    float m_Thickness = 0.1f;
    float m_Offset = 0.0f;
    float m_Height = 0.0f;
    float m_Step = 0.5f; // world units between sections
    Color m_Color{0.85f, 0.85f, 0.88f, 1.0f};

    template <class V>
    void Fields(V& v) {
        v("m_Width", m_Width);
        v("m_Thickness", m_Thickness);
        v("m_Offset", m_Offset);
        v("m_Height", m_Height);
        v("m_Step", m_Step);
        v("m_Color", m_Color);
    }
    bool takesFrameHooks() const override { return false; }
    using LiveList<SplineRibbon>::All;
};

} // namespace eng
