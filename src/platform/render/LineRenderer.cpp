/*
 * Gives checked access to the points of a line and converts them to world space through the
 * object's transform when they are stored locally.
 */
#include "platform/render/LineRenderer.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(eng::LineRenderer, "LineRenderer");

namespace eng {

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer '" + name() + "': position index " + std::to_string(index) + " is outside 0.." +
                   std::to_string(positionCount() - 1));
        return;
    }
    m_Positions[index] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    // Unlike SetPosition, a read outside the list logs nothing and yields the origin.
    if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
    return m_Positions[index];
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    // Already in world space, so the points are copied as they are and the transform is ignored.
    if (m_UseWorldSpace) return m_Positions;
    std::vector<glm::vec3> out;
    out.reserve(m_Positions.size());
    for (const auto& p : m_Positions) out.push_back(transform()->TransformPoint(p));
    return out;
}

} // namespace eng
