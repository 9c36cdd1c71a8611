/*
 * Hands out the scenery templates in a random order.
 */
#include "runner_kit/RunnerEnvironmentData.h"

#include "core/Utilities.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::RunnerEnvironmentData, "RunnerEnvironmentData",
                  "Vantorix.RunnerGenerator.RunnerEnvironmentData");

namespace Vantorix::RunnerGenerator {

std::vector<eng::Ref<eng::GameObject>> RunnerEnvironmentData::GetObjectList() const {
    // The shuffle works on this copy, so the asset keeps its own order and each caller may change
    // its list freely.
    std::vector<eng::Ref<eng::GameObject>> list = m_EnvironmentTemplates;
    Vantorix::Core::Utilities::Utilities::Shuffle(list);
    return list;
}

} // namespace Vantorix::RunnerGenerator
