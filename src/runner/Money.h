#pragma once
#include "runner_kit/Collectible.h"

// A coin pickup on the track; pays what the "Money" upgrade gives for the current level.
class Money : public Vantorix::RunnerGenerator::Collectible {
public:
    float m_Value = 0;

    template <class V>
    void Fields(V& v) {
        Collectible::Fields(v);
        v("m_Value", m_Value);
    }
    bool takesFrameHooks() const override { return true; }
    void OnFirstFrame() override;
    void OnInteraction(eng::Collider& _collider) override;
    bool collected() const { return _collected; }

private:
    // A coin pays once, even when touched again before it has disappeared.
    bool _collected = false;
};
