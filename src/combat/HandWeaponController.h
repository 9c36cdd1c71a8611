#pragma once
#include <vector>

#include "combat/Projectile.h"
#include "combat/ShooterWeapon.h"
#include "combat/Weapon.h"
#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/scene/Component.h"

// A weapon in a slot of the exit figure: fires fans of pooled projectiles at its fire rate.
class HandWeaponController : public eng::Component {
public:
    eng::Ref<eng::FeedbackPlayer> m_ShootFB;
    std::vector<eng::Ref<Weapon>> m_WeaponObjectList;
    bool m_CanFire = false;
    float m_FireRate = 0;
    float m_Range = 0;
    float m_Timer = 0;
    eng::Ref<Projectile> _projectile;
    eng::Ref<eng::Transform> _projectileSpawnPoint;
    float m_BulletSpeed = 0;
    eng::Ref<_GameScripts::ShooterWeapon> m_ShooterWeaponData;
    int m_BulletCount = 0;
    int m_DegreeBtwBullets = 5;

    template <class V>
    void Fields(V& v) {
        v("m_ShootFB", m_ShootFB);
        v("m_WeaponObjectList", m_WeaponObjectList);
        v("m_CanFire", m_CanFire);
        v("m_FireRate", m_FireRate);
        v("m_Range", m_Range);
        v("m_Timer", m_Timer);
        v("_projectile", _projectile);
        v("_projectileSpawnPoint", _projectileSpawnPoint);
        v("m_BulletSpeed", m_BulletSpeed);
        v("m_ShooterWeaponData", m_ShooterWeaponData);
        v("m_BulletCount", m_BulletCount);
        v("m_DegreeBtwBullets", m_DegreeBtwBullets);
    }

    // False (with an error naming the weapon) when the level has no model.
    bool Setup(int index, _GameScripts::ShooterWeapon* weaponData);
    void SetFireRate();
    void SetRange();
    void SetBulletCount();
    void StartFiring() { m_CanFire = true; }
    void StopFiring() { m_CanFire = false; }
    void FireProjectile();
    void OnFrame() override;

    // Bounds of the exit figure's fire rate, shared with the runner player.
    static void FireRateBounds(float& minRate, float& maxRate);
};
