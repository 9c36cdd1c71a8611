#pragma once
#include "runner_kit/Interactable.h"

namespace Vantorix::RunnerGenerator {

// Switches its idle effect and colliders off at once when hit.
class Obstacle : public Interactable {
public:
    template <class V>
    void Fields(V& v) {
        Interactable::Fields(v);
    }
    void OnInteraction(eng::Collider& _collider) override;
};

} // namespace Vantorix::RunnerGenerator
