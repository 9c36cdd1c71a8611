#pragma once
#include "platform/scene/Component.h"

namespace eng {

// Hands the fingers of the input module to the widgets, so that a tap (real or scripted)
// presses the topmost interactable widget under it. One event system forwards at a time.
class EventSystem : public Component {
public:
    template <class V>
    void Fields(V&) {}
    bool takesFrameHooks() const override { return false; }

    void OnEnable() override;
    void OnDisable() override;
    bool forwarding() const { return m_Down != 0; }

private:
    int m_Down = 0, m_Move = 0, m_Up = 0;
};

} // namespace eng
