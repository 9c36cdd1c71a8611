#pragma once
#include "combat/IDamagable.h"
#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/scene/Component.h"

// Anything projectiles wear down: takes damage and dies at zero.
class Health : public eng::Component, public IDamagable {
public:
    float _maxHealth = 5;
    float _currentHealth = 0;
    eng::Ref<eng::FeedbackPlayer> m_DestroyFeedback;
    eng::Ref<eng::FeedbackPlayer> m_DamageTakenFeedback;

    template <class V>
    void Fields(V& v) {
        v("_maxHealth", _maxHealth);
        v("_currentHealth", _currentHealth);
        v("m_DestroyFeedback", m_DestroyFeedback);
        v("m_DamageTakenFeedback", m_DamageTakenFeedback);
    }
    bool takesFrameHooks() const override { return true; }
    void OnFirstFrame() override { Start(); }

    void TakeDamage(float damageAmount) override;
    virtual void SetMaxHealth(float maxHealth) { _maxHealth = maxHealth; }
    bool isDead() const { return _dead; }

    // Health grows with the levels the player has completed; the last entry of the tuning list
    // holds for every later level.
    static float LevelMultiplier();

protected:
    virtual void Start() { _currentHealth = _maxHealth; }
    virtual void Die();

private:
    // Dying happens once: later hits on a dead body change nothing.
    bool _dead = false;
};
