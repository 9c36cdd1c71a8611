#pragma once
#include "platform/scene/Component.h"
#include "platform/time/Routine.h"

// A pooled hit effect: goes back to its pool a while after each spawn, so hits over a long run
// reuse a few effects instead of piling them up.
class ImpactEffect : public eng::Component {
public:
    float m_Lifetime = 0.6f;

    template <class V>
    void Fields(V& v) {
        v("m_Lifetime", m_Lifetime);
    }
    bool takesFrameHooks() const override { return false; }
    void OnEnable() override;

private:
    eng::Routine DoRecycle();
};
