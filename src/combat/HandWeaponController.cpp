/*
 * Fires a weapon's projectiles on a timer. Setup must succeed first: it picks the model and spawn
 * point, copies the weapon data and switches firing on. OnFrame then counts down and launches a
 * fan of pooled projectiles, which take the speed and range held at that moment. The setters
 * recompute rate, range and bullet count from the weapon's base and the player's current stats, so
 * they need calling again when those stats change.
 */
#include "combat/HandWeaponController.h"

#include <glm/gtc/quaternion.hpp>

#include "combat/FanAngles.h"
#include "combat/IFireRateRange.h"
#include "combat/PlayerIncrementalController.h"
#include "platform/base/Log.h"
#include "platform/pool/Pools.h"
#include "platform/scene/Find.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

ENG_REGISTER_TYPE(HandWeaponController, "HandWeaponController");

namespace {
PlayerIncrementalController* Stats() { return PlayerIncrementalController::Instance(); }
} // namespace

// Uses the range of the runner found in the scene, or the defaults 0.3 to 5 when there is none.
void HandWeaponController::FireRateBounds(float& minRate, float& maxRate) {
    minRate = IFireRateRange::kDefaultMin;
    maxRate = IFireRateRange::kDefaultMax;
    if (IFireRateRange* runner = eng::FindObjectOfType<IFireRateRange>(true)) {
        minRate = runner->MinFireRate();
        maxRate = runner->MaxFireRate();
    }
}

bool HandWeaponController::Setup(int index, _GameScripts::ShooterWeapon* weaponData) {
    // Both checks come before the first write, so a failed Setup leaves the weapon as it was. The
    // index is tested before it is used on the list.
    if (index < 0 || index >= static_cast<int>(m_WeaponObjectList.size()) || !m_WeaponObjectList[index].get()) {
        eng::Log::Error("HandWeaponController: " + gameObject()->name() + " has no weapon model for level " + std::to_string(index + 1));
        return false;
    }
    if (!weaponData) {
        eng::Log::Error("HandWeaponController: " + gameObject()->name() + " was given no weapon data");
        return false;
    }
    PlayerIncrementalController* stats = Stats();
    m_ShooterWeaponData = weaponData;
    m_FireRate = weaponData->m_BaseFireRate + (stats ? stats->GetFireRate() : 0.0f);
    m_Range = weaponData->m_BaseRange + (stats ? stats->GetRange() : 0.0f);
    m_BulletSpeed = weaponData->m_BulletSpeed;
    // The extra one is the weapon's own shot: 2 collected bullets make a fan of 3.
    m_BulletCount = (stats ? stats->_collectedBullet : 0) + 1;
    _projectile = weaponData->m_Projectile;
    Weapon* model = m_WeaponObjectList[index].get();
    _projectileSpawnPoint = model->m_SpawnPoint.get() ? model->m_SpawnPoint.get() : model->transform();
    model->gameObject()->SetActive(true);
    // The first fan waits about a second after setup.
    m_Timer = 1;
    m_CanFire = true;
    return true;
}

// Starts again from base plus stats, so repeated calls don't add up. With the default bounds, 2 +
// 4 = 6 is held to 5.
void HandWeaponController::SetFireRate() {
    const _GameScripts::ShooterWeapon* data = m_ShooterWeaponData.get();
    PlayerIncrementalController* stats = Stats();
    const float s = (stats ? stats->GetFireRate() : 0.0f) + (data ? data->m_BaseFireRate : 0.0f);
    float lo = 0, hi = 0;
    FireRateBounds(lo, hi);
    m_FireRate = s < lo ? lo : (s > hi ? hi : s);
}

void HandWeaponController::SetRange() {
    const _GameScripts::ShooterWeapon* data = m_ShooterWeaponData.get();
    PlayerIncrementalController* stats = Stats();
    m_Range = (stats ? stats->GetRange() : 0.0f) + (data ? data->m_BaseRange : 0.0f);
}

void HandWeaponController::SetBulletCount() {
    PlayerIncrementalController* stats = Stats();
    m_BulletCount = (stats ? stats->_collectedBullet : 0) + 1;
}

void HandWeaponController::OnFrame() {
    // The timer stands still while firing is off and goes on from the same value afterwards.
    if (!m_CanFire) return;
    // At most one fan leaves per frame. A rate of 4 sets the timer to 0.25 seconds, and time
    // overshot is dropped, not carried over.
    if (m_Timer < 0) {
        FireProjectile();
        // A non-positive rate would divide by zero; such a weapon waits as at the slowest rate.
        m_Timer = m_FireRate > 0 ? 1.0f / m_FireRate : 1.0f;
    }
    m_Timer -= eng::Time::deltaTime();
}

void HandWeaponController::FireProjectile() {
    Projectile* templ = _projectile.get();
    eng::Transform* point = _projectileSpawnPoint.get();
    if (templ && point) {
        for (int i = 0; i < m_BulletCount; ++i) {
            eng::GameObject* go = eng::Pools::Spawn(templ->gameObject(), point->position(), glm::quat(1, 0, 0, 0));
            Projectile* p = go ? go->GetComponent<Projectile>() : nullptr;
            if (!p) continue;
            // Set on every spawn, since a pooled projectile may still hold an earlier shot's
            // values.
            p->_speed = m_BulletSpeed;
            p->_maxRange = m_Range;
            // At 5 degrees, three shots go at 0, -5 and 5, and two at 2.5 and -2.5. The angle is
            // taken about the y axis from the identity rotation, so the spawn point gives the
            // position but not the direction.
            const float a = FanAngle(i, m_BulletCount, static_cast<float>(m_DegreeBtwBullets));
            go->transform()->rotation(glm::angleAxis(glm::radians(a), glm::vec3(0, 1, 0)));
        }
    }
    if (eng::FeedbackPlayer* fb = m_ShootFB.get()) fb->PlayFeedbacks();
}
