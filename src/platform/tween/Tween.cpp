/*
 * Moves a transform over time with a coroutine that writes one eased position per frame.
 * MoveLocalPosition cleans the timing values and hands the routine to the host component, which
 * starts it.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace eng {

float Tween::Evaluate(Ease ease, float t) {
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f); // NaN passes a clamp untouched
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // The halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InOutSine: return 0.5f - 0.5f * std::cos(t * 3.14159265358979f);
    }
    return t;
}

namespace {

// Parameters are taken by value because the coroutine outlives the call that made it; references
// would dangle after the first wait.
Routine DoMove(Ref<Transform> target, glm::vec3 from, glm::vec3 to, float duration, Ease ease, bool unscaled, float delay) {
    if (delay > 0) {
        if (unscaled) co_await WaitForSecondsRealtime(delay);
        else co_await WaitForSeconds(delay);
    }
    if (!(duration > 0)) {
        if (Transform* t = target.get()) t->localPosition(to);
        co_return;
    }
    float timer = 0;
    for (;;) {
        Transform* t = target.get();
        if (!t) co_return;
        // Written before the end test, so the last write lands on `to`: steps of 0.4 give 0, 0.4,
        // 0.8, 1.2, and Evaluate clamps 1.2 to 1.
        t->localPosition(glm::mix(from, to, Tween::Evaluate(ease, timer)));
        if (timer >= 1) co_return;
        co_await WaitForNextFrame();
        timer += (unscaled ? Time::unscaledDeltaTime() : Time::deltaTime()) / duration;
    }
}

} // namespace

RoutineId Tween::MoveLocalPosition(Component& host, Transform* target, const glm::vec3& from, const glm::vec3& to, float duration,
                                   Ease ease, bool unscaledTime, float delay) {
    if (!std::isfinite(duration)) duration = 0;
    if (!std::isfinite(delay)) delay = 0;
    return host.StartRoutine(DoMove(target, from, to, duration, ease, unscaledTime, delay));
}

} // namespace eng
