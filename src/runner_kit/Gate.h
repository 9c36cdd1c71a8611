#pragma once
#include <vector>

#include "runner_kit/Interactable.h"

namespace Vantorix::RunnerGenerator {

// One gate of a row: an object that passed one gate of the row is refused by the others.
class Gate : public Interactable {
public:
    std::vector<eng::Ref<Gate>> m_RelatedGates;
    std::vector<eng::Ref<eng::GameObject>> m_InteractedObjects;

    template <class V>
    void Fields(V& v) {
        Interactable::Fields(v);
        v("m_RelatedGates", m_RelatedGates);
        v("m_InteractedObjects", m_InteractedObjects);
    }
    bool IsValidInteraction(eng::Collider& _collider) override;
    void OnInteraction(eng::Collider& _collider) override;

    bool HasInteracted(const eng::GameObject* go) const;
};

} // namespace Vantorix::RunnerGenerator
