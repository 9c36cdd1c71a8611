#pragma once
#include <cstdint>

#include "platform/base/Ref.h"
#include "platform/render/LineRenderer.h"
#include "platform/rope/Rope.h"
#include "platform/scene/Component.h"

// Draws a rope through a line renderer: the line follows the rope's first run of particles.
class RopeLine : public eng::Component {
public:
    eng::Ref<eng::Rope> m_Rope;
    eng::Ref<eng::LineRenderer> m_Line;

    template <class V>
    void Fields(V& v) {
        v("m_Rope", m_Rope);
        v("m_Line", m_Line);
    }
    void OnAfterFrame() override;
    bool mayDoze() const override { return true; }

private:
    // The rope and shape last drawn: a sleeping rope is not drawn anew.
    const eng::Rope* m_DrawnRope = nullptr;
    const eng::LineRenderer* m_DrawnLine = nullptr;
    uint64_t m_DrawnVersion = 0;
};
