/*
 * Finds the placed groups by searching the level container on each call.
 */
#include "runner_kit/RunnerGenerator.h"

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::RunnerGenerator, "RunnerGenerator", "Vantorix.RunnerGenerator.RunnerGenerator");

namespace Vantorix::RunnerGenerator {

// The result holds plain pointers, so nothing in it tells a caller that a group has since been
// destroyed.
std::vector<RunnerObjectGroup*> RunnerGenerator::m_SpawnedGroups() const {
    const eng::GameObject* container = m_LevelContainer.get();
    return container ? container->GetComponentsInChildren<RunnerObjectGroup>() : std::vector<RunnerObjectGroup*>{};
}

} // namespace Vantorix::RunnerGenerator
