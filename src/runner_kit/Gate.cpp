/*
 * Lets an object through a row of gates once: an accepted contact is recorded here and in the
 * related gates, and later contacts are checked against that record.
 */
#include "runner_kit/Gate.h"

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::Gate, "Gate", "Vantorix.RunnerGenerator.Gate");

namespace Vantorix::RunnerGenerator {

bool Gate::HasInteracted(const eng::GameObject* go) const {
    for (const auto& o : m_InteractedObjects)
        if (o.get() == go) return true;
    return false;
}

bool Gate::IsValidInteraction(eng::Collider& _collider) {
    return Interactable::IsValidInteraction(_collider) && !HasInteracted(_collider.gameObject());
}

void Gate::OnInteraction(eng::Collider& _collider) {
    PlayInteractionFeedback();
    if (m_DestroyOnInteraction) DestroyObj();
    eng::GameObject* go = _collider.gameObject();
    if (!HasInteracted(go)) m_InteractedObjects.emplace_back(go);
    // The other gates' lists are written directly, without their feedback or destruction. Null
    // entries, this gate and gates that already hold the object are skipped.
    for (auto& g : m_RelatedGates)
        if (Gate* other = g.get(); other && other != this && !other->HasInteracted(go)) other->m_InteractedObjects.emplace_back(go);
}

} // namespace Vantorix::RunnerGenerator
