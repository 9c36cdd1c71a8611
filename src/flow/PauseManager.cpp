#include "flow/PauseManager.h"

#include "core/EventManager.h"
#include "data/PlayerData.h"
#include "data/SaveService.h"
#include "platform/base/Application.h"
#include "platform/input/Touch.h"
#include "platform/time/Time.h"

namespace Vantorix::Managers {

ENG_REGISTER_TYPE(PauseManager, "PauseManager", "Vantorix.Managers.PauseManager");

void PauseManager::OnEnable() {
    const eng::Ref<PauseManager> self(this);
    _focusListener = eng::Application::AddFocusListener([self](bool _focused, bool _minimized) {
        if (PauseManager* pm = self.get(); pm && (!_focused || _minimized)) pm->Pause();
    });
}

void PauseManager::OnDisable() {
    eng::Application::RemoveFocusListener(_focusListener);
    _focusListener = 0;
    // Nobody would be left to give the time back.
    const bool was = IsPaused();
    _byPlayer = _bySettings = false;
    if (was) Changed(true, false);
}

void PauseManager::OnFrame() {
    if (!m_PauseKey.empty() && eng::Keyboard::GetKeyDown(m_PauseKey)) {
        if (_byPlayer) Resume();
        else Pause();
    }
}

void PauseManager::Pause() {
    if (_byPlayer) return;
    const bool was = IsPaused();
    _byPlayer = true;
    Changed(was, true);
}

void PauseManager::Resume() {
    if (!_byPlayer) return;
    _byPlayer = false;
    Changed(true, false);
}

void PauseManager::HoldForSettings(bool _open) {
    if (_bySettings == _open) return;
    const bool was = IsPaused();
    _bySettings = _open;
    Changed(was, _open);
}

void PauseManager::Changed(bool _wasPaused, bool _newReason) {
    const bool now = IsPaused();
    if (now && !_wasPaused) {
        _timeScale = eng::Time::timeScale();
        eng::Time::timeScale(0.0f);
    } else if (!now && _wasPaused) {
        eng::Time::timeScale(_timeScale);
    }
    // Only the screens hear the fingers meanwhile: no steering or dragging under the overlay.
    eng::Touch::SetHeld(now);
    // A game sent to the background may never come back: what was won so far is kept.
    if (_newReason) Vantorix::Data::SaveService::Save(Vantorix::Data::SaveService::Point::Pause);
    if (now != _wasPaused) EventManager::TriggerEvent(now ? "GamePaused" : "GameResumed", nullptr);
}

} // namespace Vantorix::Managers
