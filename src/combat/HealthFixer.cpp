#include "combat/HealthFixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/BuggyLevelObstacle.h"
#include "core/Logger.h"
#include "data/PlayerData.h"
#include "data/RemoteVariables.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(HealthFixer, "HealthFixer");

using Vantorix::Managers::EventListener;
using Vantorix::Managers::EventManager;

// Listening starts with the object's creation: a level loaded and announced in one frame must
// still reach it.
void HealthFixer::OnCreate() {
    // With no event manager nothing is registered, and the flag stays false so that OnDestroy
    // skips the removal.
    if (!EventManager::Instance()) return;
    EventManager::StartListening("LevelSetupEnd", EventListener::Of(this, &HealthFixer::Event_OnLevelSetupEnd));
    _listening = true;
}

void HealthFixer::OnDestroy() {
    if (!_listening || !EventManager::Instance()) return;
    EventManager::StopListening("LevelSetupEnd", EventListener::Of(this, &HealthFixer::Event_OnLevelSetupEnd));
    _listening = false;
}

void HealthFixer::GetHealth() {
    healths.clear();
    eng::Transform* t = transform();
    // A child without health still takes a slot, which keeps list positions equal to child
    // positions.
    for (int i = 0; i < t->childCount(); ++i) healths.emplace_back(t->GetChild(i)->gameObject()->GetComponent<Health>());
}

float HealthFixer::PastListGrowth() {
    auto* rv = Vantorix::Data::Remote::RemoteVariables::Instance();
    auto* pd = Vantorix::Data::Local::PlayerData::Instance();
    if (!rv || !pd || !pd->m_Data) return 1.0f;
    const auto& p = rv->m_Parameters;
    // The level multiplier stops early (the completed-level count is capped), and from the loop
    // level on the scenes' own health starts low again, while the player's upgrades and merges
    // keep growing: the blocks grow on with every level played past the first pass of the list.
    const int64_t listEnd = std::max<int64_t>(int64_t(rv->m_LevelOrderData.m_LevelList.size()) - 1, 0);
    const int64_t past = std::max<int64_t>(int64_t{pd->m_Data->m_CurrentLevelIndex} - listEnd, 0);
    const double growth = p.m_BonusBlockHealthGrowthPerLevel;
    const double cap = p.m_BonusBlockHealthMultiplierMax;
    if (past == 0 || !(growth > 0) || !std::isfinite(growth) || !(cap >= 1)) return 1.0f;
    // An unbounded cap still keeps the health a finite float.
    const double top = std::min(cap, 1e30);
    const double m = std::pow(1.0 + growth, double(past));
    return static_cast<float>(std::isfinite(m) ? std::min(m, top) : top);
}

void HealthFixer::FixHealths() {
    using Type = BuggyLevelObstacle::ObstacleType;
    const float m = Health::LevelMultiplier() * PastListGrowth();
    // A row needs at least one block; a zero count would never finish a row.
    const int columns = _basicObstacleColumnCount >= 1 ? _basicObstacleColumnCount : 1;
    float basic = _basicObstacleHealthStartValue;
    float locker = _lockerObstacleHealthStartValue;
    int n = 0;
    eng::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        eng::GameObject* child = t->GetChild(i)->gameObject();
        auto* block = child->GetComponent<BuggyLevelObstacle>();
        Health* health = i < static_cast<int>(healths.size()) ? healths[static_cast<size_t>(i)].get() : nullptr;
        if (!block || !health) {
            Vantorix::Core::Logger::LogWarning("HealthFixer", "\"" + child->name() + "\" under \"" + gameObject()->name() +
                                                                  "\" has no block or no listed health; left as it is");
            continue;
        }
        if (block->GetObstacleType() == Type::Locker) {
            if (_isLockerHealthFixed) {
                health->SetMaxHealth(m * _lockerFixedHealth);
            } else {
                health->SetMaxHealth(m * locker);
                locker += _lockerObstacleHealthAdditionValue;
            }
        } else {
            health->SetMaxHealth(m * (_isObstacleHealthFixed ? _obstacleFixedHealth : basic));
            if (++n % columns == 0) basic += _basicObstacleHealthAdditionValue;
        }
    }
}
