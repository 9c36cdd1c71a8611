#pragma once
#include "platform/base/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/ui/Graphic.h"

// Shows a filled image's amount as a bar in the world: the object is the bar's left end and is
// stretched along its own x by the fill. The bullet gate's meter is a UI image, which the world
// view does not draw, so the bar is what the player reads.
class GateMeterBar : public eng::Component {
public:
    eng::Ref<eng::Image> m_Image;
    eng::Ref<eng::MeshRenderer> m_Bar;

    template <class V>
    void Fields(V& v) {
        v("m_Image", m_Image);
        v("m_Bar", m_Bar);
    }
    bool takesFrameHooks() const override { return true; }
    void OnFirstFrame() override { Refresh(); }
    void OnAfterFrame() override { Refresh(); }
    void Refresh();
};
