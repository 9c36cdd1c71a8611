/*
 * Declares the steps a feedback player can run: a wait, an object switch, a particle action, an
 * alpha fade and a scale punch. They override the Custom... hooks of Feedback for their effect and
 * report their length through FeedbackDuration. Fields visits the base settings first and then the
 * step's own.
 */
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/feedback/Feedback.h"

namespace eng {

class CanvasGroup;
class Graphic;
class ParticleSystem;
class Transform;

// Waits: the steps after it start once its duration has passed.
class FeedbackPause : public Feedback {
public:
    float PauseDuration = 1.0f;
    template <class V>
    void Fields(V& v) {
        Feedback::Fields(v);
        v("PauseDuration", PauseDuration);
    }
    // The getter applies the multipliers while the setter stores the plain value, so the two agree
    // only when the multipliers come to 1.
    float FeedbackDuration() const override { return ApplyTimeMultiplier(PauseDuration); }
    void FeedbackDuration(float d) override { PauseDuration = d; }
    // The fade, punch and particle steps keep the base's false, so the steps after them start
    // without waiting for them to end.
    bool HoldsPlayer() const override { return true; }
};

// Switches objects on or off. Played backward, Active and Inactive swap.
class FeedbackSetActive : public Feedback {
public:
    enum class States { Active, Inactive, Toggle };
    // Empty entries are skipped on play.
    std::vector<Ref<GameObject>> Targets;
    States StateOnPlay = States::Active;
    template <class V>
    void Fields(V& v) {
        Feedback::Fields(v);
        v("Targets", Targets);
        v("StateOnPlay", StateOnPlay);
    }

protected:
    // There is no stop hook, so stopping leaves the objects as the play set them.
    void CustomPlayFeedback(const glm::vec3& position, float intensity) override;
};
ENG_ENUM_NAMES(FeedbackSetActive::States, Active, Inactive, Toggle)

// Plays, stops or bursts a particle system, optionally at the play position.
class FeedbackParticles : public Feedback {
public:
    // The mode is used as it stands in both play directions.
    enum class Modes { Play, Stop, Emit };
    Ref<ParticleSystem> BoundParticles;
    Modes Mode = Modes::Play;
    // Used by Emit only, multiplied by the play intensity unless ConstantIntensity is on.
    int EmitCount = 10;
    // Applies in every mode, Stop included, and moves the system before the mode is carried out.
    bool MoveToPosition = false;
    template <class V>
    void Fields(V& v) {
        Feedback::Fields(v);
        v("BoundParticles", BoundParticles);
        v("Mode", Mode);
        v("EmitCount", EmitCount);
        v("MoveToPosition", MoveToPosition);
    }
    // Taken from the bound system, or 0 without one. The base's duration setter, which does
    // nothing, is kept.
    float FeedbackDuration() const override;

protected:
    void CustomPlayFeedback(const glm::vec3& position, float intensity) override;
    void CustomStopFeedback(const glm::vec3& position, float intensity) override;
};
ENG_ENUM_NAMES(FeedbackParticles::Modes, Play, Stop, Emit)

// Fades the alpha of a UI graphic (or a canvas group) from one value to another.
class FeedbackFadeGraphic : public Feedback {
public:
    Ref<Graphic> TargetGraphic;
    Ref<CanvasGroup> TargetGroup;
    float Duration = 0.2f;
    // Played backward, the fade runs from ToAlpha to FromAlpha.
    float FromAlpha = 0.0f;
    float ToAlpha = 1.0f;
    template <class V>
    void Fields(V& v) {
        Feedback::Fields(v);
        v("TargetGraphic", TargetGraphic);
        v("TargetGroup", TargetGroup);
        v("Duration", Duration);
        v("FromAlpha", FromAlpha);
        v("ToAlpha", ToAlpha);
    }
    float FeedbackDuration() const override { return ApplyTimeMultiplier(Duration); }
    void FeedbackDuration(float d) override { Duration = d; }
    float currentAlpha() const;

protected:
    void CustomPlayFeedback(const glm::vec3& position, float intensity) override;
    void CustomStopFeedback(const glm::vec3& position, float intensity) override;

private:
    Routine DoFade(float from, float to, float duration);
    void SetAlpha(float a);
    // Empty while no fade runs; DoFade clears it when it finishes.
    RoutineId m_Fade;
};

// A quick pop of scale: up by Punch × intensity and back, over Duration.
class FeedbackPunchScale : public Feedback {
public:
    Ref<Transform> Target;
    float Duration = 0.2f;
    // A share of the base scale added per axis at the peak; a negative value shrinks that axis
    // instead.
    glm::vec3 Punch{0.2f};
    template <class V>
    void Fields(V& v) {
        Feedback::Fields(v);
        v("Target", Target);
        v("Duration", Duration);
        v("Punch", Punch);
    }
    float FeedbackDuration() const override { return ApplyTimeMultiplier(Duration); }
    void FeedbackDuration(float d) override { Duration = d; }

protected:
    void CustomPlayFeedback(const glm::vec3& position, float intensity) override;
    void CustomStopFeedback(const glm::vec3& position, float intensity) override;
    void CustomReset() override;

private:
    Routine DoPunch(float intensity, float duration);
    RoutineId m_Punch;
    // Scale of the target from before the punch, meaningful only while m_Running is true.
    glm::vec3 m_BaseScale{1.0f};
    bool m_Running = false;
};

} // namespace eng
