/*
 * Wears health down hit by hit and calls the virtual Die when it reaches zero, where subclasses
 * put their own ending. It also turns the completed level count into the multiplier used to scale
 * health.
 */
#include "combat/Health.h"

#include <algorithm>

#include "core/Logger.h"
#include "data/PlayerData.h"
#include "data/RemoteVariables.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(Health, "Health");

float Health::LevelMultiplier() {
    auto* rv = Vantorix::Data::Remote::RemoteVariables::Instance();
    if (!rv) return 1.0f;
    if (rv->m_Parameters.m_CompletedLevelBuggyObstacleHealthMultiplier.empty()) {
        Vantorix::Core::Logger::LogError("Health", "m_CompletedLevelBuggyObstacleHealthMultiplier needs at least one entry");
        return 1.0f;
    }
    const auto& list = rv->m_Parameters.m_CompletedLevelBuggyObstacleHealthMultiplier;
    int completed = 0;
    if (auto* pd = Vantorix::Data::Local::PlayerData::Instance(); pd && pd->m_Data) completed = pd->m_Data->m_CompletedLevelCount;
    // With 4 entries, counts 0 to 3 pick their own entry and 9 picks the last. Missing player data
    // counts as 0 levels.
    return list[static_cast<size_t>(std::clamp(completed, 0, static_cast<int>(list.size()) - 1))];
}

void Health::TakeDamage(float damageAmount) {
    if (_dead) return;
    _currentHealth -= damageAmount;
    if (_currentHealth <= 0) {
        // Set before Die runs, so a hit caused from inside Die is ignored.
        _dead = true;
        Die();
    } else if (auto* fb = m_DamageTakenFeedback.get()) {
        fb->PlayFeedbacks(transform()->position());
    }
}

void Health::Die() {
    if (auto* fb = m_DestroyFeedback.get()) fb->PlayFeedbacks(transform()->position());
}
