#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Color.h"
#include "platform/base/Ref.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/LiveList.h"

namespace eng {

// A polyline with a width and a colour ramp, e.g. a rope.
class LineRenderer : public Component, public LiveList<LineRenderer> {
public:
    std::vector<glm::vec3> m_Positions;
    bool m_UseWorldSpace = true;
    bool m_Loop = false;
    float m_StartWidth = 0.1f;
    float m_EndWidth = 0.1f;
    Color m_StartColor = Color::white();
    Color m_EndColor = Color::white();
    Ref<Material> m_Material;

    template <class V>
    void Fields(V& v) {
        v("m_Positions", m_Positions);
        v("m_UseWorldSpace", m_UseWorldSpace);
        v("m_Loop", m_Loop);
        v("m_StartWidth", m_StartWidth);
        v("m_EndWidth", m_EndWidth);
        v("m_StartColor", m_StartColor);
        v("m_EndColor", m_EndColor);
        v("m_Material", m_Material);
    }
    bool takesFrameHooks() const override { return false; }

    int positionCount() const { return static_cast<int>(m_Positions.size()); }
    void positionCount(int n) { m_Positions.resize(n < 0 ? 0 : n); }
    // An index outside the list is refused with an error.
    void SetPosition(int index, const glm::vec3& p);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<glm::vec3>& points) { m_Positions = points; }
    // The points in world space whatever m_UseWorldSpace says.
    std::vector<glm::vec3> WorldPositions() const;
};

} // namespace eng
