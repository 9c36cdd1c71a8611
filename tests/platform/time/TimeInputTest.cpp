/*
 * Feeds NaN, infinite and extreme numbers to the clock, waits, delayed destruction, random ranges
 * and easing, and checks both the outcome and how many messages it caused. A table holds one
 * lambda per input; the loop at the end gives each a new TestRuntime, runs it and then compares
 * that runtime's warnings and errors with the count in the table. Refused values are expected to
 * leave a usable setting in place, while huge but finite ones are accepted without a message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/Random.h"
#include "platform/base/Ref.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "support/TestRuntime.h"

using namespace eng;
using testing_support::TestRuntime;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Waiter : Component {
    bool woke = false;
    Routine Wait(double s) {
        co_await WaitForSeconds(s);
        woke = true;
    }
};

// The count is exact in both directions: a case with 0 fails if anything is reported, and one with
// 1 fails if the report is missing or repeated in later frames.
struct Case {
    const char* name;
    std::function<bool(TestRuntime&)> run; // the call and the frames after it; true if all is well
    size_t warnings; // warnings and errors told for it
};

// Whether a routine waiting `seconds` has woken after `frames` frames.
bool WokeAfter(TestRuntime& t, double seconds, int frames) {
    // Used with NaN, which has to wake within two frames and be reported, and with infinity, which
    // is a legal way to sleep on and is not.
    auto* w = GameObject::Create("Waiter")->AddComponent<Waiter>();
    w->StartRoutine(w->Wait(seconds));
    t.Frames(frames);
    return w->woke;
}

// Whether an object destroyed after `seconds` is still there after `frames` frames.
bool AliveAfter(TestRuntime& t, float seconds, int frames) {
    // The Ref turns false once the object is destroyed, so it can be asked after the frames have
    // run, when a plain pointer might dangle.
    Ref<GameObject> go = GameObject::Create("Doomed");
    Object::Destroy(go.get(), seconds);
    t.Frames(frames);
    return static_cast<bool>(go);
}

bool ClockSound() { return std::isfinite(Time::time()) && std::isfinite(Time::deltaTime()) && std::isfinite(Time::fixedTime()); }

} // namespace

// A caller's NaN or infinity for a time, a scale or a range: no crash, no endless loop, the clock
// stays finite, and the mistake is told once.
TEST(TimeInput, NotANumberAndInfinityFromACaller) {
    const std::vector<Case> cases = {
        {"time scale NaN",
         [](TestRuntime& t) {
             // A refused scale reads back as 1, not as the bad value, and the three frames show
             // that the clock did not take it in either.
             Time::timeScale(kNaN);
             t.Frames(3);
             return Time::timeScale() == 1.0f && ClockSound();
         },
         1},
        {"time scale infinite",
         [](TestRuntime& t) {
             Time::timeScale(kInf);
             t.Frames(3);
             return Time::timeScale() == 1.0f && ClockSound();
         },
         1},
        {"time scale minus infinity",
         [](TestRuntime& t) {
             Time::timeScale(-kInf);
             t.Frames(3);
             return Time::timeScale() == 1.0f && ClockSound();
         },
         1},
        {"huge time scale",
         [](TestRuntime& t) {
             // Finite, so it is taken without a message; the products stay far below the float
             // limit of about 3.4e38.
             Time::timeScale(1e30f);
             t.Frames(3);
             return ClockSound();
         },
         0},
        {"fixed step NaN",
         [](TestRuntime& t) {
             Time::fixedDeltaTime(kNaN);
             t.Frames(3);
             return Time::fixedDeltaTime() == 0.02f && ClockSound();
         },
         1},
        {"fixed step infinite",
         [](TestRuntime& t) {
             Time::fixedDeltaTime(kInf);
             t.Frames(3);
             return Time::fixedDeltaTime() == 0.02f;
         },
         1},
        {"fixed step tiny",
         [](TestRuntime& t) {
             // Positive and finite, yet refused: covering a single frame of 1/60 s with such steps
             // would take more than 1e28 of them.
             Time::fixedDeltaTime(1e-30f);
             t.Frames(3);
             return Time::fixedDeltaTime() == 0.02f;
         },
         1},
        {"maximum delta NaN",
         [](TestRuntime& t) {
             Time::maximumDeltaTime(kNaN);
             t.Frames(3);
             return Time::maximumDeltaTime() > 0.3f && ClockSound();
         },
         1},
        {"maximum delta infinite",
         [](TestRuntime& t) {
             Time::maximumDeltaTime(kInf);
             // Frames of a whole second are longer than the 0.3 s checked below, so the limit
             // comes into play here.
             t.Frames(3, 1.0f);
             return Time::maximumDeltaTime() > 0.3f && ClockSound();
         },
         1},
        {"huge maximum delta",
         [](TestRuntime& t) {
             Time::maximumDeltaTime(1e30f);
             t.Frames(2, 0.02f);
             return ClockSound();
         },
         0},
        {"frame time NaN",
         [](TestRuntime& t) {
             // The three bad frames still count as frames, but add no time and give one message
             // between them.
             t.Frames(3, kNaN);
             return Time::time() == 0.0 && Time::frameCount() == 3;
         },
         1},
        {"frame time infinite",
         [](TestRuntime& t) {
             // Unlike NaN, an infinite frame is cut to the maximum delta without a message, so two
             // frames add exactly twice that limit.
             t.Frames(2, kInf);
             return std::abs(Time::unscaledTime() - 2 * Time::maximumDeltaTime()) < 1e-6;
         },
         0},
        {"wait NaN seconds", [](TestRuntime& t) { return WokeAfter(t, kNaN, 2); }, 1},
        {"wait endless seconds", [](TestRuntime& t) { return !WokeAfter(t, kInf, 5); }, 0},
        {"destroy after NaN seconds", [](TestRuntime& t) { return !AliveAfter(t, kNaN, 1); }, 1},
        {"destroy after minus endless seconds", [](TestRuntime& t) { return !AliveAfter(t, -kInf, 1); }, 1},
        {"destroy after endless seconds", [](TestRuntime& t) { return AliveAfter(t, kInf, 3); }, 1},
        {"random range NaN", [](TestRuntime&) { return std::isfinite(Random::Range(kNaN, 1.0f)); }, 1},
        {"random range infinite", [](TestRuntime&) { return std::isfinite(Random::Range(0.0f, kInf)); }, 1},
        {"ease of NaN", [](TestRuntime&) { return Tween::Evaluate(Ease::InOutSine, kNaN) == 0.0f; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that a scale or step set by one case and the messages it
        // caused do not reach the next.
        TestRuntime t;
        EXPECT_TRUE(c.run(t));
        EXPECT_EQ(t.warnings.size() + t.errors.size(), c.warnings)
            << (t.warnings.empty() ? (t.errors.empty() ? "" : t.errors[0]) : t.warnings[0]);
    }
}
