/*
 * Passes finger down, move and up from the touch module to the UI input, with the finger's index
 * as the pointer's. The bridge held in g_active owns the three subscriptions until it is disabled.
 */
#include "ui/UIPointerBridge.h"

#include "platform/core/Ref.h"
#include "platform/input/Touch.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/UIInput.h"

namespace Vantorix::Core::UI {

ENG_REGISTER_TYPE(UIPointerBridge, "UIPointerBridge", "Vantorix.Core.UI.UIPointerBridge");

namespace {
// A handle, so a bridge that went away without its disable hook frees the place.
eng::Ref<UIPointerBridge> g_active;
}

void UIPointerBridge::OnEnable() {
    // A second bridge stays idle and does not take over when the first leaves; it has to be
    // enabled again.
    if (g_active.get()) return;
    g_active = this;
    _down = eng::Touch::AddFingerDown([](eng::Finger& f) { eng::UIInput::PointerDown(f.index, f.screenPosition); });
    _move = eng::Touch::AddGesture([](const std::vector<eng::Finger*>& fingers) {
        for (eng::Finger* f : fingers)
            if (f && !f->down && f->screenPosition != f->lastScreenPosition) eng::UIInput::PointerMove(f->index, f->screenPosition);
    });
    _up = eng::Touch::AddFingerUp([](eng::Finger& f) { eng::UIInput::PointerUp(f.index, f.screenPosition); });
}

void UIPointerBridge::OnDisable() {
    // An idle bridge must not clear the place another one holds.
    if (g_active.get() != this) return;
    eng::Touch::Remove(_down);
    eng::Touch::Remove(_move);
    eng::Touch::Remove(_up);
    _down = _move = _up = 0;
    g_active = nullptr;
}

} // namespace Vantorix::Core::UI
