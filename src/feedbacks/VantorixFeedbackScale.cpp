/*
 * Runs scale animations as coroutines that write a transform's local scale once per frame.
 * CustomPlayFeedback decides whether a play may start and picks the routine: AnimateScale follows
 * the per-axis curves through CurveScale, while ToDestination mode blends from the starting scale.
 * Both routines walk a clock forwards or backwards over the duration and write a closing scale
 * after the loop. They share InitialScale, which is taken again at the start of a run and is what
 * CustomReset restores.
 */
#include "feedbacks/VantorixFeedbackScale.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

namespace Vantorix::Feedbacks {

ENG_REGISTER_TYPE(VantorixFeedbackScale, "VantorixFeedbackScale", "Vantorix.Feedbacks.VantorixFeedbackScale");

namespace {
// Rejects zero, negative, NaN and infinite durations. The routines divide by the duration, and
// with an infinite one their loops would never reach the end.
bool Usable(float duration) { return duration > 0.0f && std::isfinite(duration); }
} // namespace

// Rises from 0 to 1.5 at 30% of the time and returns to 0. With the default remap, curve value 0
// gives scale 1 and value 1 gives scale 2, so the pop starts and ends at scale 1.
eng::AnimationCurve VantorixFeedbackScale::DefaultPop() {
    eng::AnimationCurve c;
    c.AddKey(0.0f, 0.0f);
    c.AddKey(0.3f, 1.5f);
    c.AddKey(1.0f, 0.0f);
    return c;
}

// Takes a first InitialScale so that a reset before any play restores the target's own scale
// rather than the default of 1.
void VantorixFeedbackScale::CustomInitialization(eng::GameObject*) {
    if (Active)
        if (eng::Transform* t = AnimateScaleTarget.get()) InitialScale = t->localScale();
}

bool VantorixFeedbackScale::IsAnimating() const { return _coroutine && eng::Runtime::Get().scheduler().IsRunning(_coroutine); }

void VantorixFeedbackScale::CustomPlayFeedback(const glm::vec3&, float intensity) {
    if (!Active || !AnimateScaleTarget) return;
    const eng::FeedbackPlayer* host = Owner();
    // A disabled component may still play when its owner is set to play on enable.
    if (!isActiveAndEnabled() && !(host && host->AutoPlayOnEnable)) return;
    // A broken intensity would scale the target to NaN; it counts as full.
    const float m = Timing.ConstantIntensity || !std::isfinite(intensity) ? 1.0f : intensity;
    if (Mode == Modes::ToDestination) {
        if (AllowAdditivePlays || !IsAnimating()) StartRoutine(ScaleToDestination());
        return;
    }
    // A finished or stopped animation does not hold later plays back, even a zero-length one.
    if (!AllowAdditivePlays && IsAnimating()) return;
    // Intensity multiplies both ends of the remap. At 0.5 the default range of 1 to 2 becomes 0.5
    // to 1.
    _coroutine = StartRoutine(AnimateScale(AnimateScaleTarget.get(), glm::vec3(0.0f), FeedbackDuration(), &AnimateScaleX, &AnimateScaleY,
                                           &AnimateScaleZ, m * RemapCurveZero, m * RemapCurveOne));
}

float VantorixFeedbackScale::FrameTime() const {
    return TimeScale == TimeScales::Unscaled ? eng::Time::unscaledDeltaTime() : FeedbackDeltaTime();
}

glm::vec3 VantorixFeedbackScale::CurveScale(eng::Transform* target, float s, const eng::AnimationCurve* const curves[3], float zero,
                                            float one) const {
    const bool on[3] = {AnimateX, AnimateY, AnimateZ};
    // Starts from the current scale, so an axis that is switched off keeps whatever other code has
    // given it.
    glm::vec3 out = target->localScale();
    for (int a = 0; a < 3; ++a) {
        if (!on[a]) continue;
        out[a] = Remap(curves[a]->Evaluate(s) + Offset, 0.0f, 1.0f, zero, one);
        // InitialScale is the scale from the start of the run. Adding to the current scale instead
        // would pile up frame after frame.
        if (Mode == Modes::Additive) out[a] += InitialScale[a];
    }
    return out;
}

eng::Routine VantorixFeedbackScale::AnimateScale(eng::Transform* targetTransform, glm::vec3, float duration,
                                                 const eng::AnimationCurve* curveX, const eng::AnimationCurve* curveY,
                                                 const eng::AnimationCurve* curveZ, float remapCurveZero, float remapCurveOne) {
    if (!targetTransform || !curveX || !curveY || !curveZ || !Usable(duration)) co_return;
    // The target can be destroyed between frames, so the routine holds a Ref and asks it again
    // after each wait instead of keeping the raw pointer.
    const eng::Ref<eng::Transform> target(targetTransform);
    const eng::AnimationCurve* const curves[3] = {curveX, curveY, curveZ};
    const bool forward = NormalPlayDirection();
    float j = forward ? 0.0f : duration;
    InitialScale = targetTransform->localScale();
    // With a duration of 1 and frames of 0.4, the loop samples 0, 0.4 and 0.8, then leaves at 1.2.
    // Backwards, it starts at the duration and leaves below zero.
    while (j >= 0.0f && j <= duration) {
        eng::Transform* t = target.get();
        if (!t) co_return;
        t->localScale(CurveScale(t, std::clamp(j / duration, 0.0f, 1.0f), curves, remapCurveZero, remapCurveOne));
        j += forward ? FrameTime() : -FrameTime();
        co_await eng::WaitForNextFrame();
    }
    // Frame steps rarely land exactly on the end, so the closing scale is written separately.
    if (eng::Transform* t = target.get()) t->localScale(CurveScale(t, FinalNormalizedTime(), curves, remapCurveZero, remapCurveOne));
    // Cleared before the last wait, so IsAnimating already reports false during that frame and a
    // new play is accepted.
    _coroutine = {};
    co_await eng::WaitForNextFrame();
}

eng::Routine VantorixFeedbackScale::ScaleToDestination() {
    const float duration = FeedbackDuration();
    const eng::Ref<eng::Transform> target = AnimateScaleTarget;
    if (!target || !Usable(duration)) co_return;
    const bool forward = NormalPlayDirection();
    float j = forward ? 0.0f : duration;
    InitialScale = NewScale = target->localScale();
    // A local copy keeps the blend's starting point fixed even if another run overwrites
    // InitialScale.
    const glm::vec3 from = InitialScale;
    const bool on[3] = {AnimateX, AnimateY, AnimateZ};
    const eng::AnimationCurve* curves[3] = {&AnimateScaleX, &AnimateScaleY, &AnimateScaleZ};
    while (j >= 0.0f && j <= duration) {
        eng::Transform* t = target.get();
        if (!t) co_return;
        const float s = std::clamp(j / duration, 0.0f, 1.0f);
        // An axis that is off is written back with the scale taken at the start, unlike in
        // CurveScale, which keeps its current value.
        for (int a = 0; a < 3; ++a)
            if (on[a])
                NewScale[a] = Remap(from[a] + (DestinationScale[a] - from[a]) * (curves[a]->Evaluate(s) + Offset), 0.0f, 1.0f,
                                    RemapCurveZero, RemapCurveOne);
        t->localScale(NewScale);
        j += forward ? FrameTime() : -FrameTime();
        co_await eng::WaitForNextFrame();
    }
    if (eng::Transform* t = target.get()) t->localScale(forward ? DestinationScale : from);
    _coroutine = {};
    co_await eng::WaitForNextFrame();
}

// Goes back to the scale of the latest capture, which is the start of the last run once one has
// begun.
void VantorixFeedbackScale::CustomReset() {
    if (eng::Transform* t = AnimateScaleTarget.get()) t->localScale(InitialScale);
}

// Forgets the routine id, so after a disable the old run no longer holds back new plays.
void VantorixFeedbackScale::OnDisable() { _coroutine = {}; }

} // namespace Vantorix::Feedbacks
