/*
 * Replaces the base reaction to a hit: contact is cut off first, since the base class drops the
 * colliders only after the destroy delay and only when destruction is enabled.
 */
#include "runner_kit/Obstacle.h"

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::Obstacle, "Obstacle", "Vantorix.RunnerGenerator.Obstacle");

namespace Vantorix::RunnerGenerator {

void Obstacle::OnInteraction(eng::Collider&) {
    if (auto* idle = m_IdleFeedback.get()) idle->gameObject()->SetActive(false);
    ToggleColliders(false);
    PlayInteractionFeedback();
    if (m_DestroyOnInteraction) DestroyObj();
}

} // namespace Vantorix::RunnerGenerator
