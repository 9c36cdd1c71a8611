/*
 * Declares a feedback that moves a list of targets, with its settings in public fields and its
 * running state kept private. A play arrives through CustomPlayFeedback, and the moves are
 * declared as coroutines that take a target index, so the work on one target can span many frames.
 * The same index selects the entry in the private per-target vectors. FitArrays keeps those
 * vectors in step with the target list, so an index is valid for them only once they have grown to
 * cover it.
 */
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/AnimationCurve.h"
#include "platform/feedback/Feedback.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvent.h"

namespace Vantorix::Feedbacks {

// Moves one or several objects: A to B along an easing curve, wobbling along per-axis curves,
// to a destination relative to where they stand, or at random. Several targets start one
// after another, `AnimateDurationBetweenTargets` apart.
class VantorixFeedbackPosition : public eng::Feedback {
public:
    enum class Modes { AtoB, AlongCurve, ToDestination, RandomDestination, RandomAtoB };
    enum class Spaces { World, Local, RectTransform };
    enum class TimeScales { Scaled, Unscaled };

    // A target is known by its place in this list. Reordering or removing entries while moves are
    // running would leave a running index pointing at a different object.
    std::vector<eng::Ref<eng::GameObject>> AnimatePositionTargets;
    Modes Mode = Modes::AtoB;
    TimeScales TimeScale = TimeScales::Scaled;
    Spaces Space = Spaces::World;
    // Length of one target's move before the time multiplier, which FeedbackDuration() applies on
    // reading.
    float AnimatePositionDuration = 0.2f;
    float AnimateDurationBetweenTargets = 0.2f;
    // The default comes from a static function because it runs while the object is still being
    // built. Each feedback then owns its own curve, so editing one leaves the others alone.
    eng::AnimationCurve AnimatePositionCurve = DefaultEase();
    float RemapCurveZero = 0.0f;
    float RemapCurveOne = 1.0f;
    // The three axis switches start off, each paired with the curve declared right after it.
    bool AnimateX = false;
    eng::AnimationCurve AnimatePositionCurveX = DefaultWobble();
    bool AnimateY = false;
    eng::AnimationCurve AnimatePositionCurveY = DefaultWobble();
    bool AnimateZ = false;
    eng::AnimationCurve AnimatePositionCurveZ = DefaultWobble();
    bool AllowAdditivePlays = false;
    bool SetInactiveOnFinish = false;
    bool ResetPositionOnFinish = false;
    bool RelativePosition = true;
    glm::vec3 InitialPosition{0.0f};
    glm::vec3 DestinationPosition{1.0f};
    // Both corners start at 1 on every axis, so the default range is the single point (1, 1, 1)
    // until one of them is changed.
    glm::vec3 MinPosition{1.0f};
    glm::vec3 MaxPosition{1.0f};
    eng::Ref<eng::Transform> InitialPositionTransform;
    eng::Ref<eng::Transform> DestinationPositionTransform;
    // Not passed to Fields, so listeners are not part of the named settings.
    eng::Event<> OnObjReached;

    template <class V>
    void Fields(V& v) {
        // The base settings go first, then this class's own. A new setting needs a line here to
        // reach the visitor, while the private per-target state stays out.
        eng::Feedback::Fields(v);
        v("AnimatePositionTargets", AnimatePositionTargets);
        v("Mode", Mode);
        v("TimeScale", TimeScale);
        v("Space", Space);
        v("AnimatePositionDuration", AnimatePositionDuration);
        v("AnimateDurationBetweenTargets", AnimateDurationBetweenTargets);
        v("AnimatePositionCurve", AnimatePositionCurve);
        v("RemapCurveZero", RemapCurveZero);
        v("RemapCurveOne", RemapCurveOne);
        v("AnimateX", AnimateX);
        v("AnimatePositionCurveX", AnimatePositionCurveX);
        v("AnimateY", AnimateY);
        v("AnimatePositionCurveY", AnimatePositionCurveY);
        v("AnimateZ", AnimateZ);
        v("AnimatePositionCurveZ", AnimatePositionCurveZ);
        v("AllowAdditivePlays", AllowAdditivePlays);
        v("SetInactiveOnFinish", SetInactiveOnFinish);
        v("ResetPositionOnFinish", ResetPositionOnFinish);
        v("RelativePosition", RelativePosition);
        v("InitialPosition", InitialPosition);
        v("DestinationPosition", DestinationPosition);
        v("MinPosition", MinPosition);
        v("MaxPosition", MaxPosition);
        v("InitialPositionTransform", InitialPositionTransform);
        v("DestinationPositionTransform", DestinationPositionTransform);
    }

    // Counts one move only: neither the number of targets nor AnimateDurationBetweenTargets enters
    // into the result.
    float FeedbackDuration() const override { return ApplyTimeMultiplier(AnimatePositionDuration); }
    // Stores the raw value without undoing the multiplier, so reading the duration back can give a
    // different number.
    void FeedbackDuration(float d) override { AnimatePositionDuration = d; }
    void OnDisable() override;

    void DeterminePositions();
    // Whether target `index` has a tracked move running (AtoB, AlongCurve, RandomAtoB).
    bool IsMoving(size_t index) const;
    // Refers to the live list, not a snapshot, so copy it if the values must outlast later
    // changes.
    const std::vector<glm::vec3>& initialPositions() const { return _initialPositions; }

    static eng::AnimationCurve DefaultEase();
    static eng::AnimationCurve DefaultWobble();

protected:
    void CustomInitialization(eng::GameObject* owner) override;
    void CustomPlayFeedback(const glm::vec3& position, float intensity) override;
    void CustomReset() override;

    // The vectors are taken by value because a coroutine keeps its parameters across suspensions.
    // A reference to a caller's temporary would dangle after the first wait.
    virtual eng::Routine MoveAlongCurve(size_t _index, glm::vec3 _initialPosition, float _duration, float _intensityMultiplier);
    virtual void ComputeNewCurvePosition(size_t _index, glm::vec3 _initialPosition, float _percent, float intensityMultiplier);
    // Only the pointer is kept while the routine is suspended, so the curve must outlive the move.
    virtual eng::Routine MoveFromTo(size_t _index, glm::vec3 _pointA, glm::vec3 _pointB, float _duration, const eng::AnimationCurve* curve);
    virtual glm::vec3 GetPosition(eng::Transform* _target) const;
    virtual void SetPosition(size_t _index, const glm::vec3& _newPosition);

private:
    eng::Routine DoAnimate(float _feedbacksIntensity);
    void Animate(size_t _index, float _feedbacksIntensity);
    glm::vec3 RandomInitialPosition() const;
    glm::vec3 RandomDestinationPosition() const;
    // Targets may be added after initialisation; the per-target lists grow to match.
    void FitArrays();
    eng::GameObject* Target(size_t index) const;
    float FrameTime() const;
    void Finish(size_t _index);

    std::vector<glm::vec3> _newPositions;
    std::vector<eng::Ref<eng::RectTransform>> _rectTransforms;
    std::vector<glm::vec3> _initialPositions;
    std::vector<glm::vec3> _destinationPositions;
    // One routine id per target, which lets one target's move be told apart from another's.
    std::vector<eng::RoutineId> _coroutines;
};

// These lists repeat the enumerators by hand, so a new mode, space or time scale has to be added
// both here and in its enum.
ENG_ENUM_NAMES(VantorixFeedbackPosition::Modes, AtoB, AlongCurve, ToDestination, RandomDestination, RandomAtoB)
ENG_ENUM_NAMES(VantorixFeedbackPosition::Spaces, World, Local, RectTransform)
ENG_ENUM_NAMES(VantorixFeedbackPosition::TimeScales, Scaled, Unscaled)

} // namespace Vantorix::Feedbacks
