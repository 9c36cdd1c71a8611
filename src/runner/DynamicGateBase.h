#pragma once
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "data/EGateType.h"
#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "runner_kit/Gate.h"

// A shootable weapon gate: every projectile hit steps its value (or fills its bullet meter),
// its colours follow the value's sign, and passing it hands the value over once per row.
class DynamicGateBase : public Vantorix::RunnerGenerator::Gate {
public:
    float _addValue = 1;
    float _startValue = 1;
    bool _canMovable = false;
    bool _moveAtIdle = false;
    bool _isDirectionRight = false;
    float _forwardMovementSpeed = 1;
    float _horizontalMovementSpeed = 1;
    float _platformWidthRight = 2.75f;
    float _platformWidthLeft = -2.75f;
    EGateType _gateType = EGateType::FireRate;
    bool _addValueTextActive = true;
    bool _isGateObstacleActive = false;
    float _initialDelay = 0;
    float m_HitCount = 10;
    bool _bulletInteracted = false;
    bool _isTriggered = false;
    float _currentValue = 0;
    bool _updateCanWork = false;
    float _timer = 0;
    float _oldValue = 0;
    int _damageTaken = 0;
    int _addBulletCount = 0;
    eng::Ref<eng::Text> _valueText;
    eng::Ref<eng::Text> _addValueText;
    // The barrier in front of the gate (any component on its root object).
    eng::Ref<eng::Component> _gateObstacle;
    eng::Ref<eng::MeshRenderer> _gateRenderer;
    eng::Ref<eng::ParticleSystem> _particle;
    eng::Ref<eng::Image> m_AddBulletImage;
    eng::Ref<eng::Material> _neutralGateMaterial;
    eng::Ref<eng::Material> _positiveGateMaterial;
    eng::Ref<eng::Material> _negativeGateMaterial;
    eng::Ref<eng::Material> _positiveFrameMaterial;
    eng::Ref<eng::Material> _negativeFrameMaterial;
    eng::Ref<eng::Material> _neutralFrameMaterial;
    std::vector<eng::Ref<eng::MeshRenderer>> _gateFrameRendererList;
    eng::Ref<eng::FeedbackPlayer> m_DamageTakenFeedback;
    eng::Ref<eng::MeshRenderer> _addValueMesh;
    eng::Ref<eng::Collider> m_GateObstacleCollider;
    std::vector<eng::Ref<eng::GameObject>> m_BulletImages;
    // The hit sound's pitch rises with the gate's value: base + per-value step × value, within the range.
    float m_HitPitchBase = 1.0f;
    float m_HitPitchPerValue = 0.02f;
    glm::vec2 m_HitPitchRange{0.7f, 2.0f};
    // A gate shot up to its type's cap (tuning m_GateValueCaps) reads this label in this colour.
    std::string m_CappedLabel = "MAX";
    eng::Color m_CappedValueColor{1.0f, 0.82f, 0.1f, 1.0f};

    template <class V>
    void Fields(V& v) {
        Gate::Fields(v);
        v("_addValue", _addValue);
        v("_startValue", _startValue);
        v("_canMovable", _canMovable);
        v("_moveAtIdle", _moveAtIdle);
        v("_isDirectionRight", _isDirectionRight);
        v("_forwardMovementSpeed", _forwardMovementSpeed);
        v("_horizontalMovementSpeed", _horizontalMovementSpeed);
        v("_platformWidthRight", _platformWidthRight);
        v("_platformWidthLeft", _platformWidthLeft);
        v("_gateType", _gateType);
        v("_addValueTextActive", _addValueTextActive);
        v("_isGateObstacleActive", _isGateObstacleActive);
        v("_initialDelay", _initialDelay);
        v("m_HitCount", m_HitCount);
        v("_bulletInteracted", _bulletInteracted);
        v("_isTriggered", _isTriggered);
        v("_currentValue", _currentValue);
        v("_updateCanWork", _updateCanWork);
        v("_timer", _timer);
        v("_oldValue", _oldValue);
        v("_damageTaken", _damageTaken);
        v("_addBulletCount", _addBulletCount);
        v("_valueText", _valueText);
        v("_addValueText", _addValueText);
        v("_gateObstacle", _gateObstacle);
        v("_gateRenderer", _gateRenderer);
        v("_particle", _particle);
        v("m_AddBulletImage", m_AddBulletImage);
        v("_neutralGateMaterial", _neutralGateMaterial);
        v("_positiveGateMaterial", _positiveGateMaterial);
        v("_negativeGateMaterial", _negativeGateMaterial);
        v("_positiveFrameMaterial", _positiveFrameMaterial);
        v("_negativeFrameMaterial", _negativeFrameMaterial);
        v("_neutralFrameMaterial", _neutralFrameMaterial);
        v("_gateFrameRendererList", _gateFrameRendererList);
        v("m_HitPitchBase", m_HitPitchBase);
        v("m_HitPitchPerValue", m_HitPitchPerValue);
        v("m_HitPitchRange", m_HitPitchRange);
        v("m_CappedLabel", m_CappedLabel);
        v("m_CappedValueColor", m_CappedValueColor);
        v("m_DamageTakenFeedback", m_DamageTakenFeedback);
        v("_addValueMesh", _addValueMesh);
        v("m_GateObstacleCollider", m_GateObstacleCollider);
        v("m_BulletImages", m_BulletImages);
    }
    bool takesFrameHooks() const override { return true; }

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;
    virtual void UpdateValueText();
    virtual void SetMaterial();
    void DestroyObj() override;
    void OnInteraction(eng::Collider& _collider) override;
    // Plays the damage feedback with its sound pitched by the current value.
    void PlayHitFeedback();

    EGateType GetGateType() const { return _gateType; }
    float GetValue() const { return _currentValue; }
    int GetBulletCount() const { return _addBulletCount; }
    eng::Routine FillImage(float fillValue);

    // The general number format: up to 7 significant digits, no trailing zeros.
    static std::string FormatG(float value);
    // The step label: "+" before a positive step.
    static std::string StepLabel(float step);
    bool isListening() const { return _listening; }
    // The highest value shots can bring this gate to; infinite when its type has no cap.
    float MaxValue() const;
    bool AtMaxValue() const { return _currentValue >= MaxValue(); }

protected:
    void GateMovement();
    // Marks the gate passed and closes it and its row.
    void CloseRow();
    // Another gate of the row has been passed already.
    bool RowPassed() const;
    bool Shielded() const;
    void CloseColliders();

private:
    void Event_OnPlayStart(const Vantorix::Managers::EventParams*);
    void StopListening();
    bool _listening = false;
    bool _closePending = false;
    bool _valueColorKept = false;
    eng::Color _valueColor; // the label's colour below the cap
};

// The weapon gate placed by level content; the same gate under the name the templates use.
class WeaponGate : public DynamicGateBase {
public:
    template <class V>
    void Fields(V& v) {
        DynamicGateBase::Fields(v);
    }
};
