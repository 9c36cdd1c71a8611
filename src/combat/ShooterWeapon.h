#pragma once
#include "combat/Projectile.h"
#include "platform/animation/Animator.h"
#include "platform/assets/Asset.h"
#include "platform/base/Ref.h"

namespace _GameScripts {

// Base numbers of one weapon: what it fires, how often, how far and how fast.
class WeaponData : public eng::Asset {
public:
    eng::Ref<Projectile> m_Projectile;
    // The holder's throw animations for this weapon; optional.
    eng::Ref<eng::RuntimeAnimatorController> m_AnimatorOverrideController;
    float m_BaseFireRate = 1;
    float m_BaseRange = 10;
    float m_BulletSpeed = 10;

    template <class V>
    void Fields(V& v) {
        v("m_Projectile", m_Projectile);
        v("m_AnimatorOverrideController", m_AnimatorOverrideController);
        v("m_BaseFireRate", m_BaseFireRate);
        v("m_BaseRange", m_BaseRange);
        v("m_BulletSpeed", m_BulletSpeed);
    }
};

// The exit figure's weapons, one asset per weapon level.
class ShooterWeapon : public WeaponData {
public:
    template <class V>
    void Fields(V& v) {
        WeaponData::Fields(v);
    }
};

// The runner player's weapons, one asset per era.
class ThrowableWeapon : public WeaponData {
public:
    template <class V>
    void Fields(V& v) {
        WeaponData::Fields(v);
    }
};

} // namespace _GameScripts
