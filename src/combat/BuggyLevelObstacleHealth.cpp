/*
 * Keeps a block's health on its label and turns its breaking into coins. Hits lower the health and
 * refresh the label; death switches off the collider, plays its feedback and pays the reward,
 * which also goes into the shared track tally.
 */
#include "combat/BuggyLevelObstacleHealth.h"

#include <cmath>
#include <string>

#include "core/GameEvents.h"
#include "core/Utilities.h"
#include "data/TrackTally.h"
#include "data/Wallet.h"
#include "platform/serialize/TypeRegistry.h"
#include "upgrades/Income.h"

ENG_REGISTER_TYPE(BuggyLevelObstacleHealth, "BuggyLevelObstacleHealth");

namespace {
// Whole and decimal health alike as plain digits (20, 12.5), never in exponent form.
std::string PlainNumber(float v) { return Vantorix::Core::Utilities::Utilities::GeneralNumber(v); }
} // namespace

void BuggyLevelObstacleHealth::ShowHealth() {
    if (auto* t = _healthText.get()) t->text(PlainNumber(_currentHealth));
}

void BuggyLevelObstacleHealth::Start() {
    _currentHealth = _maxHealth;
    ShowHealth();
}

// Writes both values, so a health given before Start survives it: Start copies the maximum back
// into the current health.
void BuggyLevelObstacleHealth::SetMaxHealth(float maxHealth) {
    _currentHealth = maxHealth;
    _maxHealth = maxHealth;
    ShowHealth();
}

void BuggyLevelObstacleHealth::TakeDamage(float damageAmount) {
    // Without this check a broken block would go on playing its hit feedback.
    if (isDead()) return;
    Health::TakeDamage(damageAmount);
    // Rounded up, so a living block never reads 0: 12.5 less a hit of 1 is 11.5 and shows 12,
    // while 0.3 shows 1. The killing hit leaves the label alone.
    if (_currentHealth > 0)
        if (auto* t = _healthText.get()) t->text(std::to_string(static_cast<long long>(std::ceil(_currentHealth))));
    if (auto* fb = _hitFeedback.get()) fb->PlayFeedbacks(transform()->position());
}

void BuggyLevelObstacleHealth::Die() {
    if (auto* c = _collider.get()) c->enabled(false);
    if (auto* fb = _dieFeedback.get()) fb->PlayFeedbacks(transform()->position());
    GiveReward();
}

void BuggyLevelObstacleHealth::GiveReward() {
    // A block with no linked obstacle is worth 0 but still counts as broken.
    const float value = _buggyLevelObstacle ? _buggyLevelObstacle->GetMoneyValue() : 0.0f;
    TrackTally& tally = TrackTally::Get();
    ++tally.blocksBroken;
    // The tally counts what the wallet will get: the multiplied, rounded coins.
    const int64_t coins = Vantorix::IncrementalIdle::Income::Earn(value, Vantorix::Data::Wallet::Block);
    tally.coinsFromBlocks += static_cast<double>(coins);
    if (coins != 0) Vantorix::Managers::GameEvents::CoinsEarned().Invoke(value, transform());
}
