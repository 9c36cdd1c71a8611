#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/assets/Asset.h"
#include "platform/base/Ref.h"
#include "runner_kit/PlacementOrder.h"
#include "runner_kit/RunnerObjectGroup.h"

namespace Vantorix::RunnerGenerator {

// Which groups of track objects a level gets, and in which order.
class RunnerDifficultyData : public eng::Asset {
public:
    using GroupList = std::vector<eng::Ref<RunnerObjectGroup>>;

    PlacementOrder m_PlacementOrder = PlacementOrder::Random;
    glm::vec2 m_SpaceAfter{0.0f}, m_SpaceBefore{0.0f};
    int m_EasyGroupRate = 0, m_MediumGroupRate = 0, m_HardGroupRate = 0; // repeats of each tier's groups
    GroupList m_OrderedGroup;
    GroupList m_EasyGroups, m_MediumGroups, m_HardGroups;

    template <class V>
    void Fields(V& v) {
        v("m_PlacementOrder", m_PlacementOrder);
        v("m_SpaceAfter", m_SpaceAfter);
        v("m_SpaceBefore", m_SpaceBefore);
        v("m_EasyGroupRate", m_EasyGroupRate);
        v("m_MediumGroupRate", m_MediumGroupRate);
        v("m_HardGroupRate", m_HardGroupRate);
        v("m_OrderedGroup", m_OrderedGroup);
        v("m_EasyGroups", m_EasyGroups);
        v("m_MediumGroups", m_MediumGroups);
        v("m_HardGroups", m_HardGroups);
    }

    // Ordered: the asset's own fixed list (edits to it are edits to the asset). Random: each
    // tier's groups repeated by its rate, shuffled with the shared generator; the mix is held
    // by the asset until the next call.
    virtual GroupList& GetGroupList();

    // Rates above the largest an author can set are held there, with one warning.
    static constexpr int kMaximumRate = 100;
    void OnLoaded() override;

private:
    GroupList m_Mixed;
};

} // namespace Vantorix::RunnerGenerator
