/*
 * Registers Collectible under a short and a qualified name and passes interactions straight on to
 * Interactable.
 */
#include "runner_kit/Collectible.h"

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::Collectible, "Collectible", "Vantorix.RunnerGenerator.Collectible");

namespace Vantorix::RunnerGenerator {

void Collectible::OnInteraction(eng::Collider& _collider) { Interactable::OnInteraction(_collider); }

} // namespace Vantorix::RunnerGenerator
