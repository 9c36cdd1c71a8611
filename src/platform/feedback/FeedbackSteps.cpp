/*
 * Concrete steps for the feedback player: switching objects on or off, driving particles, fading a
 * graphic or canvas group, and punching a scale. Each does its work in the play hook; the fade and
 * the punch start a routine that writes a new value each frame on the step's own clock and keep
 * its id, so a new play or a stop can end it. Playing backward swaps the end states of the switch
 * and the fade.
 */
#include "platform/feedback/FeedbackSteps.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

ENG_REGISTER_TYPE(eng::FeedbackPause, "FeedbackPause");
ENG_REGISTER_TYPE(eng::FeedbackSetActive, "FeedbackSetActive");
ENG_REGISTER_TYPE(eng::FeedbackParticles, "FeedbackParticles");
ENG_REGISTER_TYPE(eng::FeedbackFadeGraphic, "FeedbackFadeGraphic");
ENG_REGISTER_TYPE(eng::FeedbackPunchScale, "FeedbackPunchScale");

namespace eng {

void FeedbackSetActive::CustomPlayFeedback(const glm::vec3&, float) {
    States s = StateOnPlay;
    // Toggle is its own reverse, so backward play swaps just the two fixed states.
    if (!NormalPlayDirection() && s != States::Toggle) s = s == States::Active ? States::Inactive : States::Active;
    for (auto& t : Targets) {
        GameObject* go = t.get();
        if (!go) continue;
        // Toggle reads each target's own state, so a mixed set flips one by one.
        go->SetActive(s == States::Toggle ? !go->activeSelf() : s == States::Active);
    }
}

float FeedbackParticles::FeedbackDuration() const {
    const ParticleSystem* p = BoundParticles.get();
    return p ? ApplyTimeMultiplier(p->m_Duration) : 0.0f;
}

void FeedbackParticles::CustomPlayFeedback(const glm::vec3& position, float intensity) {
    ParticleSystem* p = BoundParticles.get();
    if (!p) return;
    if (MoveToPosition) p->transform()->position(position);
    switch (Mode) {
    case Modes::Play: p->Play(); break;
    case Modes::Stop: p->Stop(); break;
    case Modes::Emit: {
        const float k = Timing.ConstantIntensity ? 1.0f : intensity;
        // Rounds to the nearest whole particle, halves away from zero: 10 at intensity 0.25 is 2.5
        // and emits 3.
        p->Emit(static_cast<int>(std::lround(EmitCount * k)));
        break;
    }
    }
}

void FeedbackParticles::CustomStopFeedback(const glm::vec3&, float) {
    if (ParticleSystem* p = BoundParticles.get()) p->Stop();
}

// The graphic wins when both targets are set, though SetAlpha writes to both.
float FeedbackFadeGraphic::currentAlpha() const {
    if (const Graphic* g = TargetGraphic.get()) return g->color().a;
    if (const CanvasGroup* cg = TargetGroup.get()) return cg->alpha();
    return 0.0f;
}

void FeedbackFadeGraphic::SetAlpha(float a) {
    if (Graphic* g = TargetGraphic.get()) {
        Color c = g->color();
        c.a = a;
        g->color(c);
    }
    if (CanvasGroup* cg = TargetGroup.get()) cg->alpha(a);
}

Routine FeedbackFadeGraphic::DoFade(float from, float to, float duration) {
    float t = 0.0f;
    while (t < duration) {
        SetAlpha(from + (to - from) * std::clamp(t / duration, 0.0f, 1.0f));
        co_await WaitForNextFrame();
        t += FeedbackDeltaTime();
    }
    // The loop ends once t reaches the duration without having written that point, so the exact
    // end value is set here.
    SetAlpha(to);
    m_Fade = {};
}

void FeedbackFadeGraphic::CustomPlayFeedback(const glm::vec3&, float) {
    if (m_Fade) StopRoutine(m_Fade);
    m_Fade = {};
    const bool forward = NormalPlayDirection();
    const float from = forward ? FromAlpha : ToAlpha, to = forward ? ToAlpha : FromAlpha;
    const float d = FeedbackDuration();
    // With no time to fade or no routine to run it, the alpha jumps straight to its end.
    if (d <= 0.0f || !isActiveAndEnabled()) {
        SetAlpha(to);
        return;
    }
    m_Fade = StartRoutine(DoFade(from, to, d));
}

// Leaves the alpha wherever the fade had got to.
void FeedbackFadeGraphic::CustomStopFeedback(const glm::vec3&, float) {
    if (m_Fade) StopRoutine(m_Fade);
    m_Fade = {};
}

Routine FeedbackPunchScale::DoPunch(float intensity, float duration) {
    constexpr float kPi = 3.14159265358979f;
    float t = 0.0f;
    while (t < duration) {
        // Half a sine wave: 0 at the start, 1 halfway, back to 0 at the end. A Punch of 0.2 at
        // intensity 1 takes a base scale of 1 to 1.2 at the midpoint.
        const float s = std::sin(kPi * std::clamp(t / duration, 0.0f, 1.0f));
        if (Transform* tr = Target.get()) tr->localScale(m_BaseScale * (glm::vec3(1.0f) + Punch * intensity * s));
        co_await WaitForNextFrame();
        t += FeedbackDeltaTime();
    }
    if (Transform* tr = Target.get()) tr->localScale(m_BaseScale);
    m_Running = false;
    m_Punch = {};
}

void FeedbackPunchScale::CustomPlayFeedback(const glm::vec3&, float intensity) {
    Transform* tr = Target.get();
    if (!tr) return;
    // A new punch during one keeps the scale from before the first, so punches never grow it.
    if (m_Running && m_Punch) StopRoutine(m_Punch);
    else m_BaseScale = tr->localScale();
    const float k = Timing.ConstantIntensity ? 1.0f : intensity;
    const float d = FeedbackDuration();
    if (d <= 0.0f || !isActiveAndEnabled()) {
        m_Running = false;
        return;
    }
    m_Running = true;
    m_Punch = StartRoutine(DoPunch(k, d));
}

void FeedbackPunchScale::CustomStopFeedback(const glm::vec3&, float) {
    if (m_Punch) StopRoutine(m_Punch);
    m_Punch = {};
    // m_BaseScale is restored just during a punch; at other times it may be out of date and would
    // overwrite a scale set since.
    if (m_Running)
        if (Transform* tr = Target.get()) tr->localScale(m_BaseScale);
    m_Running = false;
}

void FeedbackPunchScale::CustomReset() { CustomStopFeedback({}, 1.0f); }

} // namespace eng
