#pragma once
#include <string>
#include <vector>

#include "combat/IFireRateRange.h"
#include "combat/Projectile.h"
#include "combat/ShooterWeapon.h"
#include "core/EventManager.h"
#include "data/EGateType.h"
#include "data/IncrementalProperty.h"
#include "platform/animation/Animator.h"
#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

class CoreSlider;

// The armed figure of the run: carries the weapon of its era and throws fans of projectiles.
class RunnerPlayer : public eng::Component, public IFireRateRange {
public:
    int m_Year = 0;
    int m_Index = 0;
    std::vector<eng::Ref<eng::GameObject>> m_ItemList;
    // The figure's animator: a "Fire" trigger starts the throw, whose release event lets the
    // shots go. Without one (or without a "Fire" parameter) the shots leave with the trigger.
    eng::Ref<eng::Animator> m_Animator;
    eng::Ref<eng::GameObject> m_CurrentItem;
    eng::Ref<_GameScripts::ThrowableWeapon> m_CurrentWeaponData;
    std::vector<eng::Ref<_GameScripts::ThrowableWeapon>> m_ThrowableWeaponList;
    eng::Ref<Projectile> m_Projectile;
    std::vector<int> m_YearList;
    bool m_CanFire = false;
    float m_FireRate = 0;
    float m_Range = 0;
    float m_BulletSpeed = 0;
    eng::Ref<eng::Transform> m_ProjectileSpawnPoint;
    float m_MaxFireRate = kDefaultMax;
    float m_MinFireRate = kDefaultMin;
    int m_NumberOfBullets = 0;
    float m_DegreeBtwBullets = 10;
    eng::Ref<eng::Text> m_YearText;
    eng::Ref<eng::MeshRenderer> m_Hand;
    eng::Ref<eng::FeedbackPlayer> m_IncrementalFB;
    float m_CooldownTimer = 0;

    template <class V>
    void Fields(V& v) {
        v("m_Year", m_Year);
        v("m_Index", m_Index);
        v("m_ItemList", m_ItemList);
        v("m_Animator", m_Animator);
        v("m_CurrentItem", m_CurrentItem);
        v("m_CurrentWeaponData", m_CurrentWeaponData);
        v("m_ThrowableWeaponList", m_ThrowableWeaponList);
        v("m_Projectile", m_Projectile);
        v("m_YearList", m_YearList);
        v("m_CanFire", m_CanFire);
        v("m_FireRate", m_FireRate);
        v("m_Range", m_Range);
        v("m_BulletSpeed", m_BulletSpeed);
        v("m_ProjectileSpawnPoint", m_ProjectileSpawnPoint);
        v("m_MaxFireRate", m_MaxFireRate);
        v("m_MinFireRate", m_MinFireRate);
        v("m_NumberOfBullets", m_NumberOfBullets);
        v("m_DegreeBtwBullets", m_DegreeBtwBullets);
        v("m_YearText", m_YearText);
        v("m_Hand", m_Hand);
        v("m_IncrementalFB", m_IncrementalFB);
        v("m_CooldownTimer", m_CooldownTimer);
    }

    float MinFireRate() const override { return m_MinFireRate; }
    float MaxFireRate() const override { return m_MaxFireRate; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    void GateInteracted(EGateType type);
    void StartFiring() { m_CanFire = true; }
    void StopFiring();
    void FireProjectile();
    void SetAnimationCD();
    void SetFireRate();
    void SetRange();
    void SetBulletSpeed();
    void SetBulletCount();
    void GetIndexFromYear();
    void ChangeWeapon();
    void ChangeYear();
    void SetTapToPlayScreenSlider();
    void SetGameScreenSlider();

    void Event_OnLevelSetupEnd(const Vantorix::Managers::EventParams*);
    void Event_OnPlayStart(const Vantorix::Managers::EventParams*);
    void Event_OnPropertyUpgraded(const std::string& id, const Vantorix::IncrementalIdle::IncrementalValue& value);

    // How far the year is from the threshold at `index` to the next one (unclamped).
    static float EraProgress(int year, int index, const std::vector<int>& years);
    // Fire triggers since the figure was made (shots released by the animation or at once).
    int fireTriggers() const { return m_FireTriggers; }

    // The era sliders of the tap-to-play and game screens, when those screens are loaded.
    static CoreSlider* TapToPlaySlider();
    static CoreSlider* GameScreenSlider();

private:
    void FireTrigger();
    // The animator when it can play the throw, else null.
    eng::Animator* ThrowAnimator() const;
    void UpdateYearText();
    CoreSlider* ActiveSlider() const;
    void DelayedSlider(CoreSlider* slider, float delay);
    bool m_Listening = false;
    int m_UpgradeListener = 0;
    int m_FireTriggers = 0;
};

// Sits on the object of the figure's animator; the throw clip calls it at the release frame.
class AnimationEventFire : public eng::Component {
public:
    eng::Ref<RunnerPlayer> m_RunnerPlayer;
    template <class V>
    void Fields(V& v) {
        v("m_RunnerPlayer", m_RunnerPlayer);
    }
    bool takesFrameHooks() const override { return false; }
    void FireEventTrigger();
};
