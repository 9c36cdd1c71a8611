#pragma once
#include <cstdint>

#include "combat/EnemyWeaponController.h"
#include "platform/animation/Animator.h"
#include "platform/base/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/serialize/EnumInfo.h"
#include "platform/time/Routine.h"

// An enemy standing on the track: its animation state, and on death the coins it pays.
class BaseEnemy : public eng::Component {
public:
    enum class AnimationState : int32_t { Idle = 0, RifleAim = 1, Dead = 2, Count = 3 };

    eng::Ref<eng::Animator> _enemyAnimator;
    AnimationState _state = AnimationState::Idle;
    eng::Ref<EnemyWeaponController> _enemyRifle;
    eng::Ref<eng::Collider> _enemyCollider;
    float _moneyValue = 10;

    template <class V>
    void Fields(V& v) {
        v("_enemyAnimator", _enemyAnimator);
        v("_state", _state);
        v("_enemyRifle", _enemyRifle);
        v("_enemyCollider", _enemyCollider);
        v("_moneyValue", _moneyValue);
    }
    bool takesFrameHooks() const override { return true; }
    void OnFirstFrame() override;

    void ChangeState(AnimationState animationState);

    // Enemies killed in this run (for the run report).
    static int killed();

private:
    eng::Routine DoDie();
};

ENG_ENUM_NAMES(BaseEnemy::AnimationState, Idle, RifleAim, Dead, Count)
