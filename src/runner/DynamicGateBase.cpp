/*
 * Runs a gate that shots alter and that pays out when a figure passes. Hits arrive at
 * OnInteraction, which sorts them by tag: a projectile steps the value or fills the bullet meter,
 * and a passing figure closes the row, with HandWeapon also handing the value to the player's
 * stats. Closing only marks the gate; its colliders go off in the next physics or frame hook.
 * Movement waits for the PlayStart event, whose listener has to be removed before the gate is
 * gone.
 */
#include "runner/DynamicGateBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "combat/PlayerIncrementalController.h"
#include "data/RemoteVariables.h"
#include "feedbacks/VantorixFeedbackSound.h"
#include "merge/SimulationExitPlayer.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"
#include "runner/PassedGates.h"
#include "runner/RunnerPlayer.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(DynamicGateBase, "DynamicGateBase");
ENG_REGISTER_TYPE(WeaponGate, "WeaponGate");

using Vantorix::Managers::EventListener;
using Vantorix::Managers::EventManager;
using Vantorix::RunnerGenerator::Runner;

// Seven significant digits hide float noise: 0.1 + 0.2 prints as 0.3, and 2.50 as 2.5.
std::string DynamicGateBase::FormatG(float value) {
    if (value == 0.0f) return "0"; // also for -0
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
    return buf;
}

// Only a positive step needs its sign added, as a negative number prints its own: 5 gives +5, -5
// gives -5 and 0 gives 0.
std::string DynamicGateBase::StepLabel(float step) { return (step > 0 ? "+" : "") + FormatG(step); }

void DynamicGateBase::OnFirstFrame() {
    if (EventManager::Instance()) {
        EventManager::StartListening("PlayStart", EventListener::Of(this, &DynamicGateBase::Event_OnPlayStart));
        _listening = true;
    }
    eng::GameObject* barrier = _gateObstacle.get() ? _gateObstacle->gameObject() : nullptr;
    if (_gateType == EGateType::AdditionalBullet) {
        if (barrier) barrier->SetActive(_isGateObstacleActive);
        if (eng::Image* img = m_AddBulletImage.get()) img->fillAmount(0);
        return;
    }
    if (eng::Text* t = _addValueText.get()) t->text(StepLabel(_addValue));
    // Zero matches neither sign, so the SetMaterial call below paints whatever the start value is.
    _oldValue = 0;
    // A start value over the cap is lowered to it: 12 with a cap of 10 begins at 10.
    _currentValue = std::min(_startValue, MaxValue());
    if (eng::Text* t = _addValueText.get()) t->enabled(_addValueTextActive);
    if (barrier) barrier->SetActive(_isGateObstacleActive);
    SetMaterial();
    UpdateValueText();
    if (eng::MeshRenderer* mesh = _addValueMesh.get()) {
        // This plate takes its colour from the sign of the step, not of the value, so a gate at
        // -10 that gains 1 per shot has a negative panel and a positive plate.
        eng::Material* m = _addValue > 0   ? _positiveFrameMaterial.get()
                           : _addValue < 0 ? _negativeFrameMaterial.get()
                                           : _neutralFrameMaterial.get();
        if (m) mesh->sharedMaterial(m);
    }
}

void DynamicGateBase::OnPhysicsStep() {
    if (_closePending) CloseColliders();
}

void DynamicGateBase::OnFrame() {
    // Comes before the play check so that a pending close never waits for PlayStart. The delay
    // timer below, in contrast, counts from that event.
    if (_closePending) CloseColliders();
    if (!_updateCanWork) return;
    _timer += eng::Time::deltaTime();
    if (_timer >= _initialDelay && _canMovable && (_moveAtIdle || _bulletInteracted)) GateMovement();
}

void DynamicGateBase::GateMovement() {
    const float x = transform()->position().x;
    // The direction is set by the edge reached, not toggled, so a gate still past the edge on the
    // next frame does not flip back. Between the edges it keeps its last direction.
    if (x >= _platformWidthRight) _isDirectionRight = false;
    float dir;
    if (x <= _platformWidthLeft) {
        _isDirectionRight = true;
        dir = 1;
    } else {
        dir = _isDirectionRight ? 1.0f : -1.0f;
    }
    const float dt = eng::Time::deltaTime();
    transform()->Translate(glm::vec3(_horizontalMovementSpeed * dir * dt, 0, _forwardMovementSpeed * dt), eng::Space::Self);
}

bool DynamicGateBase::Shielded() const {
    eng::GameObject* barrier = _gateObstacle.get() ? _gateObstacle->gameObject() : nullptr;
    eng::Collider* col = m_GateObstacleCollider.get();
    // An inactive barrier or a disabled barrier collider opens the gate. While this holds,
    // OnInteraction ignores shots and figures alike.
    return barrier && barrier->activeInHierarchy() && col && col->enabled();
}

// The row's colliders close only after the step, so two figures (or one between two gates) can
// reach two gates of a row in one step; the first one counts.
bool DynamicGateBase::RowPassed() const {
    for (auto& g : m_RelatedGates)
        if (auto* other = dynamic_cast<DynamicGateBase*>(g.get()); other && other != this && other->_isTriggered) return true;
    return false;
}

void DynamicGateBase::CloseRow() {
    _isTriggered = true;
    PlayInteractionFeedback();
    // The colliders go off after this physics step: switched off inside the contact they would
    // keep the character's own handler from hearing it.
    _closePending = true;
}

void DynamicGateBase::CloseColliders() {
    _closePending = false;
    // Related gates may be of any Gate kind here, while RowPassed looks only at dynamic ones.
    for (auto& g : m_RelatedGates)
        if (Gate* other = g.get())
            for (auto& c : other->m_Colliders)
                if (eng::Collider* col = c.get()) col->enabled(false);
    for (auto& c : m_Colliders)
        if (eng::Collider* col = c.get()) col->enabled(false);
}

void DynamicGateBase::PlayHitFeedback() {
    eng::FeedbackPlayer* fb = m_DamageTakenFeedback.get();
    if (!fb) return;
    const float lo = std::min(m_HitPitchRange.x, m_HitPitchRange.y), hi = std::max(m_HitPitchRange.x, m_HitPitchRange.y);
    float pitch = m_HitPitchBase + m_HitPitchPerValue * _currentValue;
    // Clamping would let a NaN through, so a pitch that is not finite falls back to the base. With
    // base 1, 0.02 per value and a range of 0.8 to 1.1, a value of 10 asks for 1.2 and plays at
    // 1.1.
    pitch = std::isfinite(pitch) ? std::clamp(pitch, lo, hi) : m_HitPitchBase;
    Vantorix::Feedbacks::VantorixFeedbackSound::SetPitch(*fb, pitch);
    fb->PlayFeedbacks();
}

void DynamicGateBase::OnInteraction(eng::Collider& _collider) {
    if (_isTriggered) return;
    if (Shielded()) return;
    const std::string& tag = _collider.tag();
    const bool bulletGate = _gateType == EGateType::AdditionalBullet;
    if (bulletGate && tag == "Projectile") {
        ++_damageTaken;
        _bulletInteracted = true;
        PlayHitFeedback();
        // With three bullets earned, a shot still plays its feedback but starts no fill.
        if (_addBulletCount == 3) return;
        StartRoutine(FillImage(static_cast<float>(_damageTaken) / m_HitCount));
    }
    if (tag == "Projectile") {
        _bulletInteracted = true;
        // A gate at its cap takes the shot and changes nothing.
        const float cap = MaxValue();
        // The cap holds only for rising values: 9 plus 2 under a cap of 10 stops at 10, while a
        // negative step has no lower limit.
        if (_addValue <= 0) _currentValue += _addValue;
        else if (_currentValue < cap) _currentValue = std::min(_currentValue + _addValue, cap);
        PlayHitFeedback();
        UpdateValueText();
        SetMaterial();
    }
    if (tag == "Runner") {
        // A bullet gate that has earned nothing lets the figure through and leaves the row open.
        if (bulletGate && _addBulletCount < 1) return;
        if (RowPassed()) return;
        CloseRow();
    }
    if (tag == "HandWeapon") {
        if (bulletGate && _addBulletCount < 1) return;
        if (RowPassed()) return;
        CloseRow();
        // Bullet gates hand over their bullet count; the others hand over the current value, which
        // may be negative.
        const float v = bulletGate ? static_cast<float>(_addBulletCount) : _currentValue;
        if (auto* stats = PlayerIncrementalController::Instance()) stats->GateInteracted(_gateType, v);
        if (auto* figure = SimulationExitPlayer::OfRunner()) figure->GateInteracted(_gateType);
        PassedGates::Record(eng::EnumName(_gateType), v);
    }
}

// Each hit starts its own fill and none stops an earlier one, so several can overlap; the shared
// hit and bullet counts are therefore read again after every wait.
eng::Routine DynamicGateBase::FillImage(float fillValue) {
    eng::Ref<eng::Image> image = m_AddBulletImage;
    const float hitsPerBullet = m_HitCount > 0 ? m_HitCount : 1.0f;
    float timer = 0;
    const float duration = 0.3f;
    const float start = image ? image->fillAmount() : 0.0f;
    const float end = fillValue;
    while (timer <= 1) {
        if (_addBulletCount >= 3) co_return; // full: the meter stays as the last bullet left it
        if (eng::Image* img = image.get()) img->fillAmount(start + (end - start) * std::clamp(timer, 0.0f, 1.0f));
        // The timer runs from 0 to 1, reaching 1 after 0.3 seconds.
        timer += eng::Time::deltaTime() / duration;
        co_await eng::WaitForNextFrame();
    }
    if (_addBulletCount >= 3) co_return;
    eng::Image* img = image.get();
    if (img) img->fillAmount(end);
    // Without an image the fill comes from the target, so the gate can still earn bullets.
    const float fill = img ? img->fillAmount() : std::min(end, 1.0f);
    // Hits that land while an earlier fill still runs aim past a full meter; a bullet needs
    // m_HitCount real hits, and the extra ones count toward the next.
    if (fill > 0.99f && static_cast<float>(_damageTaken) >= hitsPerBullet) {
        // With 5 hits per bullet and 6 landed, one bullet is paid, 1 hit remains and the meter
        // restarts at 0.2.
        _damageTaken = std::max(0, _damageTaken - static_cast<int>(hitsPerBullet));
        const int before = _addBulletCount;
        const int n = std::clamp(_addBulletCount + 1, 0, 4);
        _addBulletCount = n;
        if (before == 0 && n == 1 && m_BulletImages.size() > 0 && m_BulletImages[0]) m_BulletImages[0]->SetActive(true);
        if (n == 2 && m_BulletImages.size() > 1 && m_BulletImages[1]) m_BulletImages[1]->SetActive(true);
        if (n == 3) {
            if (img) img->fillAmount(1);
            co_return;
        }
        if (img) img->fillAmount(static_cast<float>(_damageTaken) / hitsPerBullet);
    } else if (fill > 0.99f && img) {
        // A later fill can end full after its hits were already spent on a bullet; the meter drops
        // back to the hits that really remain.
        img->fillAmount(static_cast<float>(_damageTaken) / hitsPerBullet);
    }
}

void DynamicGateBase::UpdateValueText() {
    if (_gateType == EGateType::AdditionalBullet) return;
    eng::Text* t = _valueText.get();
    if (!t) return;
    // The text's own colour is read once, before the first tint; read later, it could be the
    // capped colour.
    if (!_valueColorKept) {
        _valueColor = t->color();
        _valueColorKept = true;
    }
    const bool capped = AtMaxValue();
    t->text(capped ? m_CappedLabel : FormatG(_currentValue));
    t->color(capped ? m_CappedValueColor : _valueColor);
}

// The first finite cap listed for this gate type wins. With none, infinity lets callers compare
// and take the minimum without a special case.
float DynamicGateBase::MaxValue() const {
    const auto* rv = Vantorix::Data::Remote::RemoteVariables::Instance();
    if (rv)
        for (const auto& cap : rv->m_Parameters.m_GateValueCaps)
            if (cap.m_GateType == _gateType && std::isfinite(cap.m_MaxValue)) return cap.m_MaxValue;
    return std::numeric_limits<float>::infinity();
}

void DynamicGateBase::SetMaterial() {
    auto paint = [this](eng::Material* panel, eng::Material* frame) {
        if (eng::MeshRenderer* r = _gateRenderer.get(); r && panel) r->sharedMaterial(panel);
        for (auto& f : _gateFrameRendererList)
            if (eng::MeshRenderer* r = f.get(); r && frame) r->sharedMaterial(frame);
    };
    if (_currentValue > 0) {
        // Repaints only when the sign changes: going from -1 to 1 paints, going from 1 to 2 does
        // not.
        if (_oldValue > 0) return;
        paint(_positiveGateMaterial.get(), _positiveFrameMaterial.get());
        if (eng::ParticleSystem* p = _particle.get()) p->startColor(eng::Color(0, 1, 0, 1));
    } else if (_currentValue < 0) {
        if (_oldValue < 0) return;
        paint(_negativeGateMaterial.get(), _negativeFrameMaterial.get());
        if (eng::ParticleSystem* p = _particle.get()) p->startColor(eng::Color(1, 0, 0, 1));
    } else {
        paint(_neutralGateMaterial.get(), _neutralFrameMaterial.get());
        if (eng::ParticleSystem* p = _particle.get()) p->startColor(eng::Color(0.5f, 0.5f, 0.5f, 1));
    }
    // The early returns skip this, so it keeps the value at the last repaint, of which only the
    // sign matters.
    _oldValue = _currentValue;
}

void DynamicGateBase::Event_OnPlayStart(const Vantorix::Managers::EventParams*) { _updateCanWork = true; }

void DynamicGateBase::StopListening() {
    // Both DestroyObj and OnDestroy come here, and the flag makes the second call do nothing.
    if (!_listening) return;
    _listening = false;
    if (EventManager::Instance()) EventManager::StopListening("PlayStart", EventListener::Of(this, &DynamicGateBase::Event_OnPlayStart));
}

void DynamicGateBase::DestroyObj() {
    StopListening();
    Gate::DestroyObj();
}

// A gate goes away with its level; a listener left behind would call into a freed gate on the
// next level's "PlayStart".
void DynamicGateBase::OnDestroy() { StopListening(); }
