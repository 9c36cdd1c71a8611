#pragma once
#include "core/SingletonComponent.h"

namespace Vantorix::Managers {

// Owns the paused state of the game. The player pauses with Escape, and the game pauses by
// itself when it loses the focus or is minimised (a phone app sent to the background); that
// pause shows the overlay and lasts until RESUME (or Escape again): getting the focus back
// does not resume, the player may not be looking yet. An open settings panel holds the game as
// well, until it closes. While paused the time scale is 0: physics, the runner and routines on
// scaled time stand still, and fingers reach only the screens; the overlay runs on unscaled
// time. Every pause saves the player data.
// "GamePaused" and "GameResumed" are raised as the game stops and goes on.
class PauseManager : public Vantorix::Core::Utilities::SingletonComponent<PauseManager> {
public:
    std::string m_PauseKey = "Escape";

    template <class V>
    void Fields(V& v) {
        v("m_PauseKey", m_PauseKey);
    }

    bool IsPaused() const { return _byPlayer || _bySettings; }
    // The player's pause, the one the overlay shows.
    bool IsPausedByPlayer() const { return _byPlayer; }
    bool IsHeldBySettings() const { return _bySettings; }

    void Pause();
    void Resume();
    // The settings panel opened (true) or closed (false).
    void HoldForSettings(bool _open);

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Changed(bool _wasPaused, bool _newReason);
    bool _byPlayer = false;
    bool _bySettings = false;
    float _timeScale = 1.0f; // the scale to go back to
    int _focusListener = 0;
};

} // namespace Vantorix::Managers
