#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/assets/Asset.h"
#include "platform/base/Ref.h"
#include "platform/scene/GameObject.h"

namespace Vantorix::RunnerGenerator {

// The scenery set beside a track.
class RunnerEnvironmentData : public eng::Asset {
public:
    std::vector<eng::Ref<eng::GameObject>> m_EnvironmentTemplates;
    glm::vec2 m_PlacementOffsetX{0.0f}, m_PlacementOffsetY{0.0f};
    float m_ObjectSpace = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("m_EnvironmentTemplates", m_EnvironmentTemplates);
        v("m_PlacementOffsetX", m_PlacementOffsetX);
        v("m_PlacementOffsetY", m_PlacementOffsetY);
        v("m_ObjectSpace", m_ObjectSpace);
    }

    // Every scenery template, in a new list shuffled with the shared generator.
    virtual std::vector<eng::Ref<eng::GameObject>> GetObjectList() const;
};

} // namespace Vantorix::RunnerGenerator
