/*
 * Runs an enemy's health, its number and its material fill. Start scales the health by level and
 * looks up the BaseEnemy on the same object; damage then updates the number and eases the fill
 * towards the new share. Death hides the number and hands over to BaseEnemy, whose Dead state pays
 * the coins and removes the enemy.
 */
#include "combat/EnemyHealth.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

ENG_REGISTER_TYPE(EnemyHealth, "EnemyHealth");

namespace {
constexpr const char* kPercent = "_Percent";
constexpr float kFillSeconds = 0.15f;
} // namespace

void EnemyHealth::ShowHealth(float value) {
    // Rounded up, so 0.2 health left still shows 1.
    if (auto* text = _healthTMP.get()) text->text(std::to_string(static_cast<long long>(std::ceil(value))));
}

float EnemyHealth::fill() const {
    auto* r = _renderer.get();
    auto* m = r ? const_cast<eng::MeshRenderer*>(r)->material() : nullptr;
    return m ? m->GetFloat(kPercent) : 0.0f;
}

void EnemyHealth::Start() {
    // The scaled value replaces _maxHealth itself, so running Start twice would scale it twice.
    // SetMaxHealth leaves the current health alone, hence the next line.
    SetMaxHealth(_maxHealth * LevelMultiplier());
    _currentHealth = _maxHealth;
    ShowHealth(_maxHealth);
    _enemy = gameObject()->GetComponent<BaseEnemy>();
    StartRoutine(DoFill());
}

void EnemyHealth::TakeDamage(float damageAmount) {
    Health::TakeDamage(damageAmount);
    ShowHealth(_currentHealth);
    if (_filling) StopRoutine(_routine);
    _routine = StartRoutine(DoFill());
}

eng::Routine EnemyHealth::DoFill() {
    _filling = true;
    eng::Material* m = _renderer ? _renderer->material() : nullptr;
    // Maps the health share 0..1 onto -1.5..1.5: 5 of 10 gives 0.5 * 3 - 1.5 = 0. A maximum of
    // zero or less counts as empty, which avoids the division.
    const float target = _maxHealth > 0 ? _currentHealth / _maxHealth * 3.0f - 1.5f : -1.5f;
    if (!m) {
        _filling = false;
        co_return;
    }
    // Easing from the fill now shown keeps a new hit from making it jump.
    const float from = m->GetFloat(kPercent);
    float t = 0;
    while (t < 1.0f) {
        if (eng::Material* mm = _renderer ? _renderer->material() : nullptr)
            mm->SetFloat(kPercent, from + std::clamp(t, 0.0f, 1.0f) * (target - from));
        t += eng::Time::deltaTime() / kFillSeconds;
        co_await eng::WaitForNextFrame();
    }
    if (eng::Material* mm = _renderer ? _renderer->material() : nullptr) mm->SetFloat(kPercent, target);
    _filling = false;
}

void EnemyHealth::BumpEnemy() {
    _bumpTimes -= 1;
    if (auto* fb = m_BumpFB.get()) fb->PlayFeedbacks(transform()->position());
    // With the default of 2, the second bump deals the full maximum, enough to kill from whatever
    // health is left.
    if (_bumpTimes <= 0) TakeDamage(_maxHealth);
}

void EnemyHealth::Die() {
    if (auto* text = _healthTMP.get()) text->enabled(false);
    if (auto* enemy = _enemy.get()) enemy->ChangeState(BaseEnemy::AnimationState::Dead);
    // The death's sound and pulse; the fall itself is the animation's.
    if (auto* fb = m_DestroyFeedback.get()) fb->PlayFeedbacks(transform()->position());
}
