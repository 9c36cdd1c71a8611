#pragma once
#include <cstdint>

namespace eng {

// Only the frame loop advances the clock.
struct TimeState {
    float deltaTime = 0, unscaledDeltaTime = 0;
    double time = 0, unscaledTime = 0, fixedTime = 0;
    float fixedDeltaTime = 0.02f, timeScale = 1.0f, maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    bool inPhysicsStep = false;
    double physicsAccumulator = 0;
};

// Frame clock. Inside physics-step hooks deltaTime() is the fixed step.
class Time {
public:
    static float deltaTime() { return s.inPhysicsStep ? s.fixedDeltaTime : s.deltaTime; }
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static double time() { return s.inPhysicsStep ? s.fixedTime : s.time; }
    static double unscaledTime() { return s.unscaledTime; }
    static double fixedTime() { return s.fixedTime; }
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static void fixedDeltaTime(float v) { if (v > 0) s.fixedDeltaTime = v; }
    static float timeScale() { return s.timeScale; }
    static void timeScale(float v) { s.timeScale = v < 0 ? 0 : v; }
    static float maximumDeltaTime() { return s.maximumDeltaTime; }
    static void maximumDeltaTime(float v) { if (v > 0) s.maximumDeltaTime = v; }
    static int64_t frameCount() { return s.frameCount; }
    static bool inPhysicsStep() { return s.inPhysicsStep; }
    static double realtimeSinceStartup() { return s.unscaledTime; }

    using State = TimeState;
    static State& state() { return s; }
    static void Reset() { s = State{}; }

private:
    static inline TimeState s{};
};

} // namespace eng
