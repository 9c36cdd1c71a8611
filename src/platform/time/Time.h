/*
 * Holds the one clock state shared by the whole program and read through static getters. Setters
 * check their input: a refused value leaves the old one in place and logs a warning. state() gives
 * direct, unchecked access for code that advances the clock or needs the raw frame values.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/base/Log.h"

namespace eng {

// Only the frame loop advances the clock.
struct TimeState {
    float deltaTime = 0, unscaledDeltaTime = 0;
    double time = 0, unscaledTime = 0, fixedTime = 0;
    float fixedDeltaTime = 0.02f, timeScale = 1.0f, maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    // While set, deltaTime() and time() answer with the fixed step and fixed time.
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
    // At least a tenth of a millisecond, so that a frame never runs an endless number of steps.
    static void fixedDeltaTime(float v) {
        // NaN fails the comparison and infinity fails isfinite, so both are refused, as is
        // 0.00005.
        if (v >= kMinFixedDeltaTime && std::isfinite(v)) s.fixedDeltaTime = v;
        else Refuse("fixedDeltaTime", v, "a number of seconds of at least 0.0001", s.fixedDeltaTime);
    }
    static float timeScale() { return s.timeScale; }
    // Negative scales stop the clock.
    static void timeScale(float v) {
        // A scale of -2 is stored as 0 without a warning; only NaN and infinities are refused.
        if (std::isfinite(v)) s.timeScale = v < 0 ? 0 : v;
        else Refuse("timeScale", v, "a finite number", s.timeScale);
    }
    static float maximumDeltaTime() { return s.maximumDeltaTime; }
    static void maximumDeltaTime(float v) {
        if (v > 0 && std::isfinite(v)) s.maximumDeltaTime = v;
        else Refuse("maximumDeltaTime", v, "a positive number of seconds", s.maximumDeltaTime);
    }
    static constexpr float kMinFixedDeltaTime = 0.0001f;
    static int64_t frameCount() { return s.frameCount; }
    static bool inPhysicsStep() { return s.inPhysicsStep; }
    // Follows the frame clock, so it keeps the same value until the clock is next advanced.
    static double realtimeSinceStartup() { return s.unscaledTime; }

    using State = TimeState;
    static State& state() { return s; }
    static void Reset() { s = State{}; }

private:
    static void Refuse(const char* what, float v, const char* expected, float kept) {
        Log::Warning(std::string("Time.") + what + ": expected " + expected + ", got " + std::to_string(v) + "; keeping " +
                     std::to_string(kept));
    }
    static inline TimeState s{};
};

} // namespace eng
