#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "core/EventManager.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "runner_kit/GeneratorPreset.h"

namespace Vantorix::RunnerGenerator::Ending {

// The ending's generator; of its work the running game uses the placing of a best-distance
// marker where a player got further than the best so far.
class RunnerEndingGenerator : public eng::Component {
public:
    eng::Ref<GeneratorPreset> m_GeneratorPreset;
    eng::Ref<eng::Transform> ObstacleHolder;
    eng::Ref<eng::Transform> PlatformHolder;
    eng::Ref<eng::Transform> m_FinishLine;
    glm::vec3 startPos{0.0f};
    std::vector<eng::Ref<eng::Transform>> m_Objects;
    std::vector<eng::Ref<eng::Transform>> m_Platforms;

    template <class V>
    void Fields(V& v) {
        v("GeneratorPreset", m_GeneratorPreset);
        v("ObstacleHolder", ObstacleHolder);
        v("PlatformHolder", PlatformHolder);
        v("m_FinishLine", m_FinishLine);
        v("startPos", startPos);
        v("m_Objects", m_Objects);
        v("m_Platforms", m_Platforms);
    }
    bool takesFrameHooks() const override { return true; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

    // A marker at the player's distance from the generator, when that beats `highScore` and the
    // player is past the generator.
    void SetHighscoreObject(eng::Transform* playerObject, float highScore);
    eng::GameObject* CreateHighScoreObject(float xPos, float highScore);

private:
    Vantorix::Managers::EventListener PlayEndListener();
};

} // namespace Vantorix::RunnerGenerator::Ending
