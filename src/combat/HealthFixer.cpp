/*
 * Deals out health to a group's child blocks when the level set-up event arrives. FixHealths pairs
 * child i with entry i of the list, so GetHealth must run again after children are added, removed
 * or reordered. Plain blocks and lockers follow separate series, and each value is scaled by the
 * level multiplier.
 */
#include "combat/HealthFixer.h"

#include <string>

#include "combat/BuggyLevelObstacle.h"
#include "core/Logger.h"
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

void HealthFixer::FixHealths() {
    using Type = BuggyLevelObstacle::ObstacleType;
    const float m = Health::LevelMultiplier();
    // A row needs at least one block; a zero count would never finish a row.
    const int columns = _basicObstacleColumnCount >= 1 ? _basicObstacleColumnCount : 1;
    float basic = _basicObstacleHealthStartValue;
    float locker = _lockerObstacleHealthStartValue;
    int n = 0;
    eng::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        eng::GameObject* child = t->GetChild(i)->gameObject();
        auto* block = child->GetComponent<BuggyLevelObstacle>();
        // The list may be shorter than the children; a child beyond its end is skipped with a
        // warning.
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
                // Lockers grow one by one: a start of 10 and an addition of 5 give 10, 15, 20
                // before the multiplier.
                locker += _lockerObstacleHealthAdditionValue;
            }
        } else {
            health->SetMaxHealth(m * (_isObstacleHealthFixed ? _obstacleFixedHealth : basic));
            // Lockers and skipped children do not count towards a row. With 3 columns, a start of
            // 10 and an addition of 5, the first three plain blocks get 10 and the next three 15.
            if (++n % columns == 0) basic += _basicObstacleHealthAdditionValue;
        }
    }
}
