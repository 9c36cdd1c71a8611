#pragma once
#include "platform/base/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

// Shows the "_Percent" fill of a renderer's material (-1.5 empty .. 1.5 full) as a bar: the
// object is the bar's left end and is stretched along its own x. The world view draws flat
// colours only, so the bar is what the player reads of an enemy's health.
class HealthBarFill : public eng::Component {
public:
    eng::Ref<eng::MeshRenderer> m_Source;
    eng::Ref<eng::MeshRenderer> m_Bar;

    template <class V>
    void Fields(V& v) {
        v("m_Source", m_Source);
        v("m_Bar", m_Bar);
    }
    bool takesFrameHooks() const override { return true; }
    void OnAfterFrame() override;
};
