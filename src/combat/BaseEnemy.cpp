#include "combat/BaseEnemy.h"

#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "ui/GameScreen.h"

ENG_REGISTER_TYPE(BaseEnemy, "BaseEnemy");
ENG_REGISTER_TYPE(EnemyWeaponController, "EnemyWeaponController");

namespace {
int& Killed() {
    static int count = 0;
    return count;
}
} // namespace

int BaseEnemy::killed() { return Killed(); }
void BaseEnemy::ClearKilled() { Killed() = 0; }

void BaseEnemy::OnFirstFrame() {
    if (auto* rifle = _enemyRifle.get()) rifle->gameObject()->SetActive(false);
    ChangeState(_state);
}

void BaseEnemy::ChangeState(AnimationState animationState) {
    if (auto* a = _enemyAnimator.get()) a->SetInteger("State", static_cast<int>(animationState));
    switch (animationState) {
        case AnimationState::Dead:
            StartRoutine(DoDie());
            break;
        case AnimationState::RifleAim:
            if (auto* rifle = _enemyRifle.get()) rifle->gameObject()->SetActive(true);
            break;
        default:
            break;
    }
}

eng::Routine BaseEnemy::DoDie() {
    if (auto* c = _enemyCollider.get()) c->enabled(false);
    if (auto* a = _enemyAnimator.get()) a->SetTrigger("Die");
    ++Killed();
    if (auto* screen = Vantorix::UI::GameScreen::Instance()) screen->CreateMoneyIncome(_moneyValue, transform());
    co_await eng::WaitForSeconds(3.0f);
    gameObject()->SetActive(false);
}
