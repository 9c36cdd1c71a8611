#pragma once
#include <deque>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

// A flat ribbon on the ground along the path its object came: the points it passed, one each
// m_Spacing, joined by thin slabs that narrow and fade towards the oldest. Standing still it
// shrinks to nothing; a jump of more than a few spacings (a figure set back) starts it afresh.
class TrailRibbon : public eng::Component {
public:
    int m_Segments = 12;
    float m_Spacing = 0.35f;
    float m_Width = 0.45f;
    float m_Thickness = 0.02f;
    float m_Alpha = 0.85f; // of the newest slab; the oldest fades to nothing
    eng::Ref<eng::Material> m_Material;

    template <class V>
    void Fields(V& v) {
        eng::Component::Fields(v);
        v("m_Segments", m_Segments);
        v("m_Spacing", m_Spacing);
        v("m_Width", m_Width);
        v("m_Thickness", m_Thickness);
        v("m_Alpha", m_Alpha);
        v("m_Material", m_Material);
    }
    void OnEnable() override;
    void OnAfterFrame() override { Follow(); }

    // Takes the object's position now and lays the slabs along the path.
    void Follow();
    // The slabs drawn now (some may be switched off while the path is short).
    const std::vector<eng::Ref<eng::MeshRenderer>>& slabs() const { return m_Slabs; }
    int pointCount() const { return static_cast<int>(m_Points.size()); }

private:
    void MakeSlabs();
    std::deque<glm::vec3> m_Points; // newest first
    std::vector<eng::Ref<eng::MeshRenderer>> m_Slabs;
};
