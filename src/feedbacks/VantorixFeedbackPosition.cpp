/*
 * Moves a list of targets over the feedback's duration. A play starts DoAnimate, which calls
 * Animate for each target; Animate picks the end points by Mode and starts MoveFromTo or
 * MoveAlongCurve, and these write through SetPosition in the chosen Space. The per-target arrays
 * run parallel to AnimatePositionTargets and are sized by FitArrays, so the index ties a target to
 * its start point and its running move. DeterminePositions has to record the start points before
 * AtoB and AlongCurve read them; the other modes find theirs when played.
 */
#include "feedbacks/VantorixFeedbackPosition.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/Runtime.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

namespace Vantorix::Feedbacks {

ENG_REGISTER_TYPE(VantorixFeedbackPosition, "VantorixFeedbackPosition", "Vantorix.Feedbacks.VantorixFeedbackPosition");

namespace {
// A step of a move: how far along it is, guarded so that a zero or broken duration ends at once.
float Progress(float j, float duration) {
    // The negated test also catches NaN, which fails every comparison.
    if (!(duration > 0.0f) || !std::isfinite(duration)) return 1.0f;
    return std::clamp(j / duration, 0.0f, 1.0f);
}
// Both bounds are tested because a backward move counts down from the duration and ends below
// zero. A zero duration is never running, so such a move skips its loop and goes straight to its
// last write.
bool Running(float j, float duration) { return duration > 0.0f && std::isfinite(duration) && j >= 0.0f && j <= duration; }
} // namespace

// Runs from 0 to 1, so a move eased by it starts on its first point and meets the end point that
// MoveFromTo writes last without a jump.
eng::AnimationCurve VantorixFeedbackPosition::DefaultEase() {
    eng::AnimationCurve c;
    c.AddKey(0.0f, 0.0f);
    c.AddKey(0.1f, 0.05f);
    c.AddKey(0.9f, 0.95f);
    c.AddKey(1.0f, 1.0f);
    return c;
}

// Starts and ends on 0 and swings to 1 and -1 between, so a relative move with RemapCurveZero at 0
// comes back to where it began.
eng::AnimationCurve VantorixFeedbackPosition::DefaultWobble() {
    eng::AnimationCurve c;
    c.AddKey(0.0f, 0.0f);
    c.AddKey(0.3f, 1.0f);
    c.AddKey(0.6f, -1.0f);
    c.AddKey(1.0f, 0.0f);
    return c;
}

// Gives null both for an index past the end and for an empty reference, so callers need a single
// check.
eng::GameObject* VantorixFeedbackPosition::Target(size_t index) const {
    return index < AnimatePositionTargets.size() ? AnimatePositionTargets[index].get() : nullptr;
}

// Resizing keeps the entries already there, so moves under way keep their handles when the list
// grows.
void VantorixFeedbackPosition::FitArrays() {
    const size_t n = AnimatePositionTargets.size();
    _newPositions.resize(n);
    _rectTransforms.resize(n);
    _initialPositions.resize(n);
    _destinationPositions.resize(n);
    _coroutines.resize(n);
}

void VantorixFeedbackPosition::CustomInitialization(eng::GameObject*) {
    FitArrays();
    if (!Active) return;
    if (AnimatePositionTargets.empty()) {
        eng::Log::Warning("The animate position target for " + gameObject()->name() +
                          " (VantorixFeedbackPosition) is null, you have to define it in the inspector");
        return;
    }
    // SetPosition uses these cached casts in RectTransform space, so a target has to be in the
    // list at initialization to be moved there.
    if (Space == Spaces::RectTransform)
        for (size_t i = 0; i < AnimatePositionTargets.size(); ++i)
            if (eng::GameObject* t = Target(i)) _rectTransforms[i] = dynamic_cast<eng::RectTransform*>(t->transform());
    DeterminePositions();
}

void VantorixFeedbackPosition::DeterminePositions() {
    if (Mode == Modes::ToDestination) return;
    FitArrays();
    if (eng::Transform* t = InitialPositionTransform.get()) InitialPosition = GetPosition(t);
    if (eng::Transform* t = DestinationPositionTransform.get()) DestinationPosition = GetPosition(t);
    // An InitialPosition closer than 0.00001 to the origin counts as not set, and each target then
    // starts from its own current position. Otherwise all targets share the one start.
    const bool own = glm::dot(InitialPosition, InitialPosition) < 1e-10f;
    for (size_t i = 0; i < AnimatePositionTargets.size(); ++i) {
        eng::GameObject* t = Target(i);
        _initialPositions[i] = own ? (t ? GetPosition(t->transform()) : glm::vec3(0.0f)) : InitialPosition;
    }
}

glm::vec3 VantorixFeedbackPosition::GetPosition(eng::Transform* _target) const {
    if (!_target) return glm::vec3(0.0f);
    switch (Space) {
    case Spaces::World: return _target->position();
    case Spaces::Local: return _target->localPosition();
    case Spaces::RectTransform:
        // An anchored position has two axes, so z reads as 0; a target without a RectTransform
        // reads as the origin.
        if (auto* rt = dynamic_cast<eng::RectTransform*>(_target)) return glm::vec3(rt->anchoredPosition(), 0.0f);
        return glm::vec3(0.0f);
    }
    return glm::vec3(0.0f);
}

void VantorixFeedbackPosition::SetPosition(size_t _index, const glm::vec3& _newPosition) {
    eng::GameObject* t = Target(_index);
    switch (Space) {
    case Spaces::World:
        if (t) t->transform()->position(_newPosition);
        break;
    case Spaces::Local:
        if (t) t->transform()->localPosition(_newPosition);
        break;
    case Spaces::RectTransform:
        if (_index < _rectTransforms.size())
            if (eng::RectTransform* rt = _rectTransforms[_index].get()) rt->anchoredPosition(glm::vec2(_newPosition));
        break;
    }
}

// Each axis is drawn by itself, so the point can fall anywhere in the box between MinPosition and
// MaxPosition.
glm::vec3 VantorixFeedbackPosition::RandomInitialPosition() const {
    const float x = eng::Random::Range(MinPosition.x, MaxPosition.x);
    const float y = eng::Random::Range(MinPosition.y, MaxPosition.y);
    const float z = eng::Random::Range(MinPosition.z, MaxPosition.z);
    return {x, y, z};
}

glm::vec3 VantorixFeedbackPosition::RandomDestinationPosition() const { return RandomInitialPosition(); }

void VantorixFeedbackPosition::CustomPlayFeedback(const glm::vec3&, float intensity) {
    if (!Active || AnimatePositionTargets.empty()) return;
    const eng::FeedbackPlayer* host = Owner();
    if (!isActiveAndEnabled() && !(host && host->AutoPlayOnEnable)) return;
    // A broken intensity would send the targets to NaN; it counts as full.
    StartRoutine(DoAnimate(std::isfinite(intensity) ? intensity : 1.0f));
}

eng::Routine VantorixFeedbackPosition::DoAnimate(float _feedbacksIntensity) {
    // The list is read anew each step: a listener of OnObjReached may change it.
    for (size_t i = 0; i < AnimatePositionTargets.size(); ++i) {
        // Animate indexes the arrays without a check of its own, so they must fit the list again
        // after a wait or a listener may have changed it.
        FitArrays();
        if (eng::GameObject* t = Target(i)) t->SetActive(true);
        Animate(i, _feedbacksIntensity);
        // Without a pause the moves start together and overlap. With a pause of 0.5 and three
        // targets they start at about 0, 0.5 and 1 second, whatever the duration. OnObjReached
        // marks the end of the pause, not the end of the move.
        if (AnimateDurationBetweenTargets > 0.0f && AnimatePositionTargets.size() > 1)
            co_await eng::WaitForSeconds(AnimateDurationBetweenTargets);
        OnObjReached.Invoke();
    }
}

bool VantorixFeedbackPosition::IsMoving(size_t index) const {
    return index < _coroutines.size() && _coroutines[index] && eng::Runtime::Get().scheduler().IsRunning(_coroutines[index]);
}

void VantorixFeedbackPosition::Animate(size_t _index, float _feedbacksIntensity) {
    eng::GameObject* t = Target(_index);
    if (!t) return;
    const float duration = FeedbackDuration();
    // A handle is kept until its move clears it; one left by a stopped routine does not block.
    auto guarded = [&] { return !AllowAdditivePlays && IsMoving(_index); };
    switch (Mode) {
    case Modes::AtoB:
        if (guarded()) return;
        _coroutines[_index] =
            StartRoutine(MoveFromTo(_index, _initialPositions[_index], DestinationPosition, duration, &AnimatePositionCurve));
        break;
    case Modes::AlongCurve: {
        if (guarded()) return;
        // The intensity scales this mode alone; the moves between two points ignore it.
        const float m = Timing.ConstantIntensity ? 1.0f : _feedbacksIntensity;
        _coroutines[_index] = StartRoutine(MoveAlongCurve(_index, _initialPositions[_index], duration, m));
        break;
    }
    case Modes::ToDestination:
        // The start is read at play time and stored, so CustomReset goes back to where the latest
        // play began.
        _initialPositions[_index] = GetPosition(t->transform());
        // A relative move adds the destination to the start: (1, 0, 0) with (0, 3, 0) ends at (1,
        // 3, 0). A destination transform, when set, replaces either result.
        _destinationPositions[_index] = RelativePosition ? _initialPositions[_index] + DestinationPosition : DestinationPosition;
        if (eng::Transform* d = DestinationPositionTransform.get()) _destinationPositions[_index] = GetPosition(d);
        StartRoutine(MoveFromTo(_index, _initialPositions[_index], _destinationPositions[_index], duration, &AnimatePositionCurve));
        break;
    case Modes::RandomDestination:
        _initialPositions[_index] = GetPosition(t->transform());
        _destinationPositions[_index] =
            RelativePosition ? _initialPositions[_index] + RandomDestinationPosition() : RandomDestinationPosition();
        StartRoutine(MoveFromTo(_index, _initialPositions[_index], _destinationPositions[_index], duration, &AnimatePositionCurve));
        break;
    case Modes::RandomAtoB: {
        if (guarded()) return;
        // These points are not stored in _initialPositions, so a reset returns to the recorded
        // start and not to the random one.
        const glm::vec3 a = RandomInitialPosition();
        const glm::vec3 b = RandomDestinationPosition();
        _coroutines[_index] = StartRoutine(MoveFromTo(_index, a, b, duration, &AnimatePositionCurve));
        break;
    }
    }
}

float VantorixFeedbackPosition::FrameTime() const {
    return TimeScale == TimeScales::Unscaled ? eng::Time::unscaledDeltaTime() : FeedbackDeltaTime();
}

// Clearing the handle lets the guard in Animate accept the next play. The target is also switched
// on again here when SetInactiveOnFinish is off.
void VantorixFeedbackPosition::Finish(size_t _index) {
    if (eng::GameObject* t = Target(_index)) t->SetActive(!SetInactiveOnFinish);
    if (_index < _coroutines.size()) _coroutines[_index] = {};
}

eng::Routine VantorixFeedbackPosition::MoveFromTo(size_t _index, glm::vec3 _pointA, glm::vec3 _pointB, float _duration,
                                                  const eng::AnimationCurve* curve) {
    const bool forward = NormalPlayDirection();
    float j = forward ? 0.0f : _duration;
    while (Running(j, _duration)) {
        // A target lost in mid-move ends the routine without Finish. Its handle stays behind, but
        // IsMoving asks the scheduler too, so it does not block later plays.
        if (!Target(_index)) co_return;
        if (curve && _index < _newPositions.size()) {
            _newPositions[_index] = _pointA + (_pointB - _pointA) * curve->Evaluate(Progress(j, _duration));
            SetPosition(_index, _newPositions[_index]);
        }
        j += forward ? FrameTime() : -FrameTime();
        co_await eng::WaitForNextFrame();
    }
    // Frame steps seldom land on the end, so it is written exactly. With steps of 0.3 over 1
    // second the last sample is at 0.9, and the next step, 1.2, leaves the loop.
    SetPosition(_index, forward ? _pointB : _pointA);
    Finish(_index);
    co_await eng::WaitForNextFrame();
}

eng::Routine VantorixFeedbackPosition::MoveAlongCurve(size_t _index, glm::vec3 _initialPosition, float _duration,
                                                      float _intensityMultiplier) {
    const bool forward = NormalPlayDirection();
    float j = forward ? 0.0f : _duration;
    while (Running(j, _duration)) {
        if (!Target(_index)) co_return;
        ComputeNewCurvePosition(_index, _initialPosition, Progress(j, _duration), _intensityMultiplier);
        j += forward ? FrameTime() : -FrameTime();
        co_await eng::WaitForNextFrame();
    }
    // The last write samples the curve again instead of using a fixed end point, since here the
    // curve decides where the target comes to rest.
    ComputeNewCurvePosition(_index, _initialPosition, FinalNormalizedTime(), _intensityMultiplier);
    Finish(_index);
    co_await eng::WaitForNextFrame();
}

void VantorixFeedbackPosition::ComputeNewCurvePosition(size_t _index, glm::vec3 _initialPosition, float _percent,
                                                       float intensityMultiplier) {
    // Scaling both ends of the range scales the whole swing. With a range of 0 to 2 and a
    // multiplier of 0.5, a curve value of 0.5 maps to 0.5; a relative move from 3 then stands at
    // 3.5.
    const float zero = RemapCurveZero * intensityMultiplier, one = RemapCurveOne * intensityMultiplier;
    const bool on[3] = {AnimateX, AnimateY, AnimateZ};
    const eng::AnimationCurve* curves[3] = {&AnimatePositionCurveX, &AnimatePositionCurveY, &AnimatePositionCurveZ};
    glm::vec3 result = _initialPosition;
    for (int a = 0; a < 3; ++a) {
        // An axis that is switched off keeps its start value, in absolute moves too.
        if (!on[a]) continue;
        const float r = Remap(curves[a]->Evaluate(_percent), 0.0f, 1.0f, zero, one);
        result[a] = RelativePosition ? _initialPosition[a] + r : r;
    }
    if (_index < _newPositions.size()) _newPositions[_index] = result;
    SetPosition(_index, result);
}

void VantorixFeedbackPosition::CustomReset() {
    if (!ResetPositionOnFinish) return;
    // Bounded by both lists, as targets may have been added since the arrays were last fitted.
    for (size_t i = 0; i < AnimatePositionTargets.size() && i < _initialPositions.size(); ++i) SetPosition(i, _initialPositions[i]);
}

void VantorixFeedbackPosition::OnDisable() {
    // Forgetting the handles keeps a move from before the disable from blocking a play after the
    // feedback is enabled again.
    for (auto& h : _coroutines) h = {};
}

} // namespace Vantorix::Feedbacks
