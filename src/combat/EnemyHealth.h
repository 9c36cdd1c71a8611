#pragma once
#include "combat/BaseEnemy.h"
#include "combat/Health.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Routine.h"
#include "platform/ui/Text.h"

// An enemy's health: shown as a number and as the "_Percent" fill of its material; two bumps
// by the runner kill it.
class EnemyHealth : public Health {
public:
    eng::Ref<eng::MeshRenderer> _renderer;
    int _bumpTimes = 2;
    eng::Ref<eng::Text> _healthTMP;
    eng::Ref<eng::FeedbackPlayer> m_BumpFB;
    eng::Ref<BaseEnemy> _enemy;

    template <class V>
    void Fields(V& v) {
        Health::Fields(v);
        v("_renderer", _renderer);
        v("_bumpTimes", _bumpTimes);
        v("_healthTMP", _healthTMP);
        v("m_BumpFB", m_BumpFB);
        v("_enemy", _enemy);
    }

    void TakeDamage(float damageAmount) override;
    void BumpEnemy();

    // The fill shown on the material: 1.5 at full health, -1.5 at none.
    float fill() const;

protected:
    void Start() override;
    void Die() override;

private:
    eng::Routine DoFill();
    void ShowHealth(float value);
    eng::RoutineId _routine;
    bool _filling = false;
};
