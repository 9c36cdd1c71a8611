#include "platform/ui/EventSystem.h"

#include "platform/base/ProcessState.h"
#include "platform/base/Ref.h"
#include "platform/input/Touch.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/UIInput.h"

ENG_REGISTER_TYPE(eng::EventSystem, "EventSystem");

namespace eng {

namespace {
// A handle, so an event system that went away without its disable hook frees the place.
Ref<EventSystem> g_active;
} // namespace

void EventSystem::OnEnable() {
    if (g_active.get()) return;
    g_active = this;
    m_Down = Touch::AddFingerDown([](Finger& f) { UIInput::PointerDown(f.index, f.screenPosition); });
    m_Move = Touch::AddGesture([](const std::vector<Finger*>& fingers) {
        for (Finger* f : fingers)
            if (f && !f->down && f->screenPosition != f->lastScreenPosition) UIInput::PointerMove(f->index, f->screenPosition);
    });
    m_Up = Touch::AddFingerUp([](Finger& f) { UIInput::PointerUp(f.index, f.screenPosition); });
    // The widgets are what a paused game still answers with.
    for (int id : {m_Down, m_Move, m_Up}) Touch::KeepWhileHeld(id);
}

void EventSystem::OnDisable() {
    // Without this test, disabling an idle event system would empty the slot of the one that is
    // forwarding.
    if (g_active.get() != this) return;
    Touch::Remove(m_Down);
    Touch::Remove(m_Move);
    Touch::Remove(m_Up);
    m_Down = m_Move = m_Up = 0;
    g_active = nullptr;
}

namespace {
[[maybe_unused]] const bool kReset = ProcessState::Register("event system", [] { g_active = nullptr; });
} // namespace

} // namespace eng
