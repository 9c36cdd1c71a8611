/*
 * Declares a feedback that animates the local scale of a single transform, with public settings,
 * overridable coroutines and a small private state. A play goes through CustomPlayFeedback into
 * AnimateScale or ScaleToDestination, depending on Mode. Both routines record the starting scale
 * in InitialScale, which additive animation builds on and a reset returns to.
 */
#pragma once
#include <glm/glm.hpp>

#include "platform/animation/AnimationCurve.h"
#include "platform/feedback/Feedback.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Vantorix::Feedbacks {

// Animates one transform's local scale: a curve of absolute scales (a pop and back), the same
// added to the target's own scale, or from its scale towards DestinationScale.
class VantorixFeedbackScale : public eng::Feedback {
public:
    enum class Modes { Absolute, Additive, ToDestination };
    enum class TimeScales { Scaled, Unscaled };

    Modes Mode = Modes::Absolute;
    // Unscaled uses the engine's unscaled frame time; Scaled uses the feedback's own delta time.
    TimeScales TimeScale = TimeScales::Scaled;
    eng::Ref<eng::Transform> AnimateScaleTarget;
    float AnimateScaleDuration = 0.2f;
    // Scales that stand for curve values 0 and 1. In the two curve modes both are also multiplied
    // by the play's intensity.
    float RemapCurveZero = 1.0f;
    float RemapCurveOne = 2.0f;
    // Added to the curve value before remapping: a value of 0.5 with an offset of 0.5 counts as 1
    // and gives RemapCurveOne.
    float Offset = 0.0f;
    bool AnimateX = true;
    eng::AnimationCurve AnimateScaleX = DefaultPop();
    bool AnimateY = true;
    eng::AnimationCurve AnimateScaleY = DefaultPop();
    bool AnimateZ = true;
    eng::AnimationCurve AnimateScaleZ = DefaultPop();
    bool AllowAdditivePlays = false;
    glm::vec3 DestinationScale{0.5f};

    template <class V>
    void Fields(V& v) {
        // The captured scales and the routine id are running state, so they are not passed to the
        // visitor.
        eng::Feedback::Fields(v);
        v("Mode", Mode);
        v("TimeScale", TimeScale);
        v("AnimateScaleTarget", AnimateScaleTarget);
        v("AnimateScaleDuration", AnimateScaleDuration);
        v("RemapCurveZero", RemapCurveZero);
        v("RemapCurveOne", RemapCurveOne);
        v("Offset", Offset);
        v("AnimateX", AnimateX);
        v("AnimateScaleX", AnimateScaleX);
        v("AnimateY", AnimateY);
        v("AnimateScaleY", AnimateScaleY);
        v("AnimateZ", AnimateZ);
        v("AnimateScaleZ", AnimateScaleZ);
        v("AllowAdditivePlays", AllowAdditivePlays);
        v("DestinationScale", DestinationScale);
    }

    float FeedbackDuration() const override { return ApplyTimeMultiplier(AnimateScaleDuration); }
    // Sets the raw length, while the getter returns it after the time multiplier.
    void FeedbackDuration(float d) override { AnimateScaleDuration = d; }
    void OnDisable() override;

    // Asks the scheduler as well as checking the id, because a routine that ended early leaves its
    // old id behind.
    bool IsAnimating() const;
    glm::vec3 initialScale() const { return InitialScale; }

    static eng::AnimationCurve DefaultPop();

protected:
    void CustomInitialization(eng::GameObject* owner) override;
    void CustomPlayFeedback(const glm::vec3& position, float intensity) override;
    void CustomReset() override;

    virtual eng::Routine ScaleToDestination();
    // The curves are read through their pointers on every frame, so they must outlive the routine.
    virtual eng::Routine AnimateScale(eng::Transform* targetTransform, glm::vec3 vector, float duration, const eng::AnimationCurve* curveX,
                                      const eng::AnimationCurve* curveY, const eng::AnimationCurve* curveZ, float remapCurveZero,
                                      float remapCurveOne);

private:
    float FrameTime() const;
    glm::vec3 CurveScale(eng::Transform* target, float s, const eng::AnimationCurve* const curves[3], float zero, float one) const;

    // Taken at initialisation if the feedback is active, and again whenever a run starts.
    glm::vec3 InitialScale{1.0f};
    // Working value of ScaleToDestination, filled from the starting scale so that axes which are
    // off have a value to write.
    glm::vec3 NewScale{1.0f};
    // Empty when no run is tracked; cleared at the end of a run and on disable.
    eng::RoutineId _coroutine;
};

ENG_ENUM_NAMES(VantorixFeedbackScale::Modes, Absolute, Additive, ToDestination)
ENG_ENUM_NAMES(VantorixFeedbackScale::TimeScales, Scaled, Unscaled)

} // namespace Vantorix::Feedbacks
