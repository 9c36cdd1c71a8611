/*
 * Extends the shared health with a block's payout, collider, label and feedbacks. Damage and death
 * override the base steps, while the dead flag stays private to the base and is read through
 * isDead.
 */
#pragma once
#include "combat/BuggyLevelObstacle.h"
#include "combat/Health.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

// A bonus-stretch block's health, shown as a number; pays its coins when destroyed.
class BuggyLevelObstacleHealth : public Health {
public:
    // Source of the payout; the health itself stores no coin value.
    eng::Ref<BuggyLevelObstacle> _buggyLevelObstacle;
    eng::Ref<eng::CapsuleCollider> _collider;
    eng::Ref<eng::Text> _healthText;
    eng::Ref<eng::FeedbackPlayer> _hitFeedback;
    eng::Ref<eng::FeedbackPlayer> _dieFeedback;

    template <class V>
    void Fields(V& v) {
        // The base fields must be visited here too, or the maximum and current health would be
        // left out.
        Health::Fields(v);
        v("_buggyLevelObstacle", _buggyLevelObstacle);
        v("_collider", _collider);
        v("_healthText", _healthText);
        v("_hitFeedback", _hitFeedback);
        v("_dieFeedback", _dieFeedback);
    }

    void SetMaxHealth(float maxHealth) override;
    void TakeDamage(float damageAmount) override;
    void GiveReward();

protected:
    void Start() override;
    void Die() override;

private:
    void ShowHealth();
};
