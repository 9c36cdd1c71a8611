#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include <glm/vec2.hpp>

#include "platform/base/Handle.h"
#include "platform/input/InputModule.h"
#include "platform/scene/RuntimeModule.h"

namespace Vantorix::Debug {

// A careless player for soak runs: at a human rate it taps anywhere (often on a button that is
// shown), double-taps, drags, holds a finger down for seconds and presses keys (Escape, the
// debug panel's key, F12 and letters). Everything goes through the input module as events, so a
// recording of the session replays without it. It reads the screen only to find buttons and
// draws from its own generator, which leaves the game's random sequence as it is.
class MonkeyInput : public eng::RuntimeModule {
public:
    explicit MonkeyInput(uint64_t seed);
    const char* moduleName() const override { return "monkey"; }
    eng::FramePhase phase() const override { return eng::FramePhase::Input; }
    int rankInPhase() const override { return 2; }
    // Events pushed now take effect at the next input poll.
    void AfterFrame() override;

    long long actions() const { return m_Actions; }

private:
    struct Planned {
        double at = 0; // unscaled time
        eng::InputEvent event;
    };
    void PlanNext(double now);
    void PlanTap(double at, glm::vec2 p);
    glm::vec2 RandomPoint();
    // A point on a shown, interactable button a finger can reach, else a random point.
    glm::vec2 ButtonOrRandomPoint();
    double Chance(); // 0 <= x < 1
    double Between(double a, double b) { return a + (b - a) * Chance(); }

    uint64_t m_Rng = 0;
    std::deque<Planned> m_Plan; // in time order
    double m_NextAction = 0.5;
    long long m_Actions = 0;
    // When a tap was last aimed at each button, by name and place: a button shown anew (a switch
    // swapping its on and off objects, say) is the same button to a person.
    std::map<std::string, double> m_Pressed;
};

} // namespace Vantorix::Debug
