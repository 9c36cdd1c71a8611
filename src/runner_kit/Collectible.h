/*
 * Declares a track object that reacts as the base Interactable does and adds no serialized fields.
 */
#pragma once
#include "runner_kit/Interactable.h"

namespace Vantorix::RunnerGenerator {

class Collectible : public Interactable {
public:
    template <class V>
    void Fields(V& v) {
        Interactable::Fields(v);
    }
    void OnInteraction(eng::Collider& _collider) override;
};

} // namespace Vantorix::RunnerGenerator
