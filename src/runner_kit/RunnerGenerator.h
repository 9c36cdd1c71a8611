#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/Spline.h"
#include "runner_kit/RunnerDifficultyData.h"
#include "runner_kit/RunnerEnvironmentData.h"

namespace Vantorix::RunnerGenerator {

// The settings a track was built from. The level builder reads them; at run time only the
// placed groups under the level container are looked at.
class RunnerGenerator : public eng::Component {
public:
    glm::vec2 m_PlatformSize{5.0f, 1.0f};
    int m_ControlPointDistance = 10;
    int m_LevelLength = 20;
    bool m_SideBarsActive = true;
    glm::vec2 m_CurveMinLimits{0.0f}, m_CurveMaxLimits{0.0f};
    int m_CurveStartCP = 0, m_CurveEndCP = 0;
    eng::Ref<RunnerDifficultyData> m_LevelDifficulty;
    int m_TotalObjectSpot = 0, m_ObjectSpawnStartSpot = 0, m_ObjectSpawnEndSpot = 0;
    float m_ObjectOffsetY = 0.0f;
    eng::Ref<RunnerEnvironmentData> m_EnvironmentData;
    int m_TotalEnvironmentSpot = 0;
    eng::Ref<eng::Spline> m_Path; // the track spline
    eng::Ref<eng::GameObject> m_LevelContainer, m_EnvironmentContainer;
    std::vector<eng::Ref<eng::GameObject>> m_SpawnedEnvironments;

    template <class V>
    void Fields(V& v) {
        eng::Component::Fields(v);
        v("m_PlatformSize", m_PlatformSize);
        v("m_ControlPointDistance", m_ControlPointDistance);
        v("m_LevelLength", m_LevelLength);
        v("m_SideBarsActive", m_SideBarsActive);
        v("m_CurveMinLimits", m_CurveMinLimits);
        v("m_CurveMaxLimits", m_CurveMaxLimits);
        v("m_CurveStartCP", m_CurveStartCP);
        v("m_CurveEndCP", m_CurveEndCP);
        v("m_LevelDifficulty", m_LevelDifficulty);
        v("m_TotalObjectSpot", m_TotalObjectSpot);
        v("m_ObjectSpawnStartSpot", m_ObjectSpawnStartSpot);
        v("m_ObjectSpawnEndSpot", m_ObjectSpawnEndSpot);
        v("m_ObjectOffsetY", m_ObjectOffsetY);
        v("m_EnvironmentData", m_EnvironmentData);
        v("m_TotalEnvironmentSpot", m_TotalEnvironmentSpot);
        v("m_Path", m_Path);
        v("m_LevelContainer", m_LevelContainer);
        v("m_EnvironmentContainer", m_EnvironmentContainer);
        v("m_SpawnedEnvironments", m_SpawnedEnvironments);
    }
    bool takesFrameHooks() const override { return false; }

    // A new list of the active groups under the level container (none without one).
    std::vector<RunnerObjectGroup*> m_SpawnedGroups() const;
};

} // namespace Vantorix::RunnerGenerator
