#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/render/LineRenderer.h"
#include "platform/rope/Rope.h"
#include "platform/scene/Component.h"

// Draws a rope through line renderers, one per connected piece: a cut rope shows as its two
// hanging halves.
class RopeLines : public eng::Component {
public:
    eng::Ref<eng::Rope> m_Rope;
    std::vector<eng::Ref<eng::LineRenderer>> m_Lines;

    template <class V>
    void Fields(V& v) {
        v("m_Rope", m_Rope);
        v("m_Lines", m_Lines);
    }
    bool takesFrameHooks() const override { return true; }
    void OnAfterFrame() override;
    bool mayDoze() const override { return true; }

private:
    // The rope and shape last drawn (with as many lines): a sleeping rope is not drawn anew.
    const eng::Rope* m_DrawnRope = nullptr;
    size_t m_DrawnLines = 0;
    uint64_t m_DrawnVersion = 0;
};
