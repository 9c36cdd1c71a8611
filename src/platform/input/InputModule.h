#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/InputScript.h"
#include "platform/input/Touch.h"
#include "platform/scene/RuntimeModule.h"

namespace eng {

// Turns raw events into fingers, keys and notifications at the start of each frame. Sources
// push events at any time; they take effect at the next poll.
class InputModule : public RuntimeModule {
public:
    InputModule();
    ~InputModule() override;
    const char* moduleName() const override { return "input"; }
    FramePhase phase() const override { return FramePhase::Input; }
    void PollInput() override;

    // The module of the current runtime, made on first use; null without a runtime.
    static InputModule* Get();
    static InputModule* Find();

    void Push(InputEvent e);
    void PushFingerDown(int finger, glm::vec2 p) { Push({InputEvent::Kind::FingerDown, finger, p, {}}); }
    void PushFingerMove(int finger, glm::vec2 p) { Push({InputEvent::Kind::FingerMove, finger, p, {}}); }
    void PushFingerUp(int finger, glm::vec2 p) { Push({InputEvent::Kind::FingerUp, finger, p, {}}); }
    void PushKeyDown(const std::string& key) { Push({InputEvent::Kind::KeyDown, 0, {}, key}); }
    void PushKeyUp(const std::string& key) { Push({InputEvent::Kind::KeyUp, 0, {}, key}); }
    // Reaches Application's focus state (and its listeners) at the next poll.
    void PushWindowEvent(InputEvent::Window w) { Push({InputEvent::Kind::Window, 0, {}, {}, w}); }

    // Plays a script: its events are pushed when the unscaled clock reaches their times
    // (measured from the moment it is set). `byFrame` plays the steps that carry a frame at the
    // start of that frame (counted from the next poll), as a recording is replayed; events
    // pushed by other sources (a window's mouse) are then dropped, so the replay is the
    // recording alone.
    void SetScript(InputScript script, bool byFrame = false);
    // Reads the file and plays it in the input module of the current runtime.
    static bool LoadScript(const std::string& path, std::string* error);
    bool scriptFinished() const;

    // From the next poll on, keeps every event that takes effect, with its frame and time, and
    // each frame's time and screen size. A second call starts over.
    void StartRecording();
    bool recording() const;
    const InputScript& recorded() const;

    struct State;
    State& state() { return *m_State; }

private:
    std::unique_ptr<State> m_State;
};

} // namespace eng
