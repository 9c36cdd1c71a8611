/*
 * Drives an enemy's animator from its state and plays out its death. Entering Dead starts a
 * routine that takes the enemy out of collision, counts the kill, pays the coins and deactivates
 * the object about three seconds later. The kill count lives in the shared run stats, not in the
 * enemy.
 */
#include "combat/BaseEnemy.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "core/GameEvents.h"
#include "data/RunStats.h"
#include "data/Wallet.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"
#include "upgrades/Income.h"

ENG_REGISTER_TYPE(BaseEnemy, "BaseEnemy");

int BaseEnemy::killed() { return Vantorix::Data::RunStats::Get().enemiesKilled; }

void BaseEnemy::OnFirstFrame() {
    // The rifle is hidden before the starting state is applied, because RifleAim shows it again.
    if (auto* rifle = _enemyRifle.get()) rifle->gameObject()->SetActive(false);
    ChangeState(_state);
}

void BaseEnemy::ChangeState(AnimationState animationState) {
    if (auto* a = _enemyAnimator.get()) a->SetInteger("State", static_cast<int>(animationState));
    switch (animationState) {
    case AnimationState::Dead: StartRoutine(DoDie()); break;
    case AnimationState::RifleAim:
        if (auto* rifle = _enemyRifle.get()) rifle->gameObject()->SetActive(true);
        break;
    default: break;
    }
}

eng::Routine BaseEnemy::DoDie() {
    if (auto* c = _enemyCollider.get()) c->enabled(false);
    if (auto* a = _enemyAnimator.get()) a->SetTrigger("Die");
    ++Vantorix::Data::RunStats::Get().enemiesKilled;
    // Earning nothing raises no coin event. Listeners get the base value, not the amount Earn
    // returned.
    if (Vantorix::IncrementalIdle::Income::Earn(_moneyValue, Vantorix::Data::Wallet::Enemy) != 0)
        Vantorix::Managers::GameEvents::CoinsEarned().Invoke(_moneyValue, transform());
    // Without an animator to play the death, the enemy falls over backwards, within the same
    // three seconds.
    float waited = 0;
    if (!_enemyAnimator) {
        const glm::quat start = transform()->localRotation();
        const glm::quat end = start * glm::angleAxis(glm::radians(80.0f), glm::vec3(1, 0, 0));
        // The step makes the fall last about 0.35 seconds, whatever the frame rate.
        for (float t = 0; t < 1.0f; t += eng::Time::deltaTime() / 0.35f) {
            transform()->localRotation(glm::slerp(start, end, t));
            waited += eng::Time::deltaTime();
            co_await eng::WaitForNextFrame();
        }
        // The loop ends without drawing t = 1, so the final pose is set here.
        transform()->localRotation(end);
    }
    // A fall of 0.35 seconds leaves 2.65 to wait; the floor at 0 covers a very long frame.
    co_await eng::WaitForSeconds(std::max(3.0f - waited, 0.0f));
    gameObject()->SetActive(false);
}
