#pragma once
#include "platform/scene/Component.h"

namespace Vantorix::Core::UI {

// Hands the fingers of the input module to the widgets, so that a tap (real or scripted)
// presses the button under it. One bridge forwards at a time.
class UIPointerBridge : public eng::Component {
public:
    template <class V>
    void Fields(V&) {}
    bool takesFrameHooks() const override { return false; }

    void OnEnable() override;
    void OnDisable() override;
    bool forwarding() const { return _down != 0; }

private:
    int _down = 0, _move = 0, _up = 0;
};

} // namespace Vantorix::Core::UI
