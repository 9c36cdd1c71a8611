/*
 * Sets a marker under this generator when a player has passed it and gone further than the given
 * score. Distances are measured from startPos, which is taken on the first frame, so
 * SetHighscoreObject relies on that frame having run.
 */
#include "runner_kit/RunnerEndingGenerator.h"

#include <cmath>

#include "platform/scene/Instantiate.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::RunnerGenerator::Ending {

ENG_REGISTER_TYPE(GeneratorPreset, "GeneratorPreset", "Vantorix.RunnerGenerator.Ending.GeneratorPreset");
ENG_REGISTER_TYPE(RunnerEndingGenerator, "RunnerEndingGenerator", "Vantorix.RunnerGenerator.Ending.RunnerEndingGenerator");

using Vantorix::Managers::EventManager;

// OnEnable and OnDisable both build their listener here, so adding and removing use the same owner
// and name.
Vantorix::Managers::EventListener RunnerEndingGenerator::PlayEndListener() {
    return Vantorix::Managers::EventListener(this, "RunnerEndingGenerator.PlayEnd", [](const Vantorix::Managers::EventParams*) {});
}

void RunnerEndingGenerator::OnEnable() { EventManager::StartListening("PlayEnd", PlayEndListener()); }
void RunnerEndingGenerator::OnDisable() { EventManager::StopListening("PlayEnd", PlayEndListener()); }

void RunnerEndingGenerator::OnFirstFrame() { startPos = transform()->position(); }

void RunnerEndingGenerator::SetHighscoreObject(eng::Transform* playerObject, float highScore) {
    if (!playerObject) return;
    const glm::vec3 p = playerObject->position();
    // Written as a negated comparison so that a NaN position also returns here.
    if (!(p.z > startPos.z)) return;
    // This is the straight-line distance, not just the way forward: 3 across and 4 ahead count as
    // 5.
    const float d = glm::distance(startPos, p);
    if (highScore < d) CreateHighScoreObject(p.x, d);
}

eng::GameObject* RunnerEndingGenerator::CreateHighScoreObject(float xPos, float highScore) {
    const GeneratorPreset* preset = m_GeneratorPreset.get();
    const eng::GameObject* tmpl = preset ? preset->HighScoreObject.get() : nullptr;
    // Without a preset or a marker object in it, nothing is placed and the caller gets null.
    if (!tmpl) return nullptr;
    eng::GameObject* marker = eng::Instantiate(tmpl, transform());
    if (marker) marker->transform()->localPosition({xPos, 0, highScore});
    return marker;
}

} // namespace Vantorix::RunnerGenerator::Ending
