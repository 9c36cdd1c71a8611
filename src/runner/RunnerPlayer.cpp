/*
 * Runs the armed figure: its year selects an era, the era selects model, weapon data and
 * projectile, and the shared stats add to the weapon's base values. Level setup loads the era
 * thresholds and equips the figure, and play start allows firing. From then on OnFrame counts the
 * cooldown down and triggers throws, whose projectiles leave either at once or when the animation
 * calls AnimationEventFire. Gates and upgrades arrive after the stats have changed; the setters
 * here recompute from the stats instead of adding amounts themselves.
 */
#include "runner/RunnerPlayer.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "combat/FanAngles.h"
#include "combat/PlayerIncrementalController.h"
#include "core/Utilities.h"
#include "data/PlayerData.h"
#include "data/RemoteVariables.h"
#include "platform/base/Log.h"
#include "platform/input/Touch.h"
#include "platform/pool/Pools.h"
#include "platform/render/Material.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"
#include "runner/CompletedLevelController.h"
#include "runner/CoreSlider.h"
#include "upgrades/IncrementalManager.h"

ENG_REGISTER_TYPE(RunnerPlayer, "RunnerPlayer");
ENG_REGISTER_TYPE(AnimationEventFire, "AnimationEventFire");

namespace {
// The throw clips call the release by this name.
const bool kFireEventRegistered = [] {
    eng::AnimationEvents::Register<AnimationEventFire>("FireEventTrigger", &AnimationEventFire::FireEventTrigger);
    return true;
}();
} // namespace

using Vantorix::Core::Utilities::Utilities;
using Vantorix::IncrementalIdle::IncrementalManager;
using Vantorix::Managers::EventListener;
using Vantorix::Managers::EventManager;

namespace {
PlayerIncrementalController* Stats() { return PlayerIncrementalController::Instance(); }
} // namespace

CoreSlider* RunnerPlayer::TapToPlaySlider() { return CoreSlider::On(CoreSlider::Where::TapToPlay); }

CoreSlider* RunnerPlayer::GameScreenSlider() { return CoreSlider::On(CoreSlider::Where::GameScreen); }

// Listening starts with the object's creation so that a level loaded and announced in one
// frame still reaches the figure.
void RunnerPlayer::OnCreate() {
    if (EventManager::Instance()) {
        EventManager::StartListening("LevelSetupEnd", EventListener::Of(this, &RunnerPlayer::Event_OnLevelSetupEnd));
        EventManager::StartListening("PlayStart", EventListener::Of(this, &RunnerPlayer::Event_OnPlayStart));
        // Remembers that listening really began, so OnDestroy does not stop listeners that were
        // never started.
        m_Listening = true;
    }
    if (IncrementalManager* im = IncrementalManager::Instance()) {
        // The listener reaches the figure through a checked reference, because the manager may
        // hold the callback longer than the figure exists.
        eng::Ref<RunnerPlayer> self(this);
        m_UpgradeListener = im->AddUpgradeListener([self](const std::string& id, const Vantorix::IncrementalIdle::IncrementalValue& v) {
            if (RunnerPlayer* rp = self.get()) rp->Event_OnPropertyUpgraded(id, v);
        });
    }
}

// Undoes OnCreate. The managers are looked up afresh since either may be gone by now, and a
// listener id of 0 means that none was added.
void RunnerPlayer::OnDestroy() {
    if (m_Listening && EventManager::Instance()) {
        EventManager::StopListening("LevelSetupEnd", EventListener::Of(this, &RunnerPlayer::Event_OnLevelSetupEnd));
        EventManager::StopListening("PlayStart", EventListener::Of(this, &RunnerPlayer::Event_OnPlayStart));
    }
    m_Listening = false;
    if (m_UpgradeListener != 0)
        if (IncrementalManager* im = IncrementalManager::Instance()) im->RemoveUpgradeListener(m_UpgradeListener);
    m_UpgradeListener = 0;
}

void RunnerPlayer::OnFrame() {
    const bool devFire = Vantorix::Data::Remote::RemoteVariables::DevelopmentKeys() && eng::Keyboard::GetKeyDown("F");
    // The key also leaves m_CanFire on, so automatic fire goes on after the key press.
    if (devFire) m_CanFire = true;
    else if (!m_CanFire) return;
    m_CooldownTimer -= eng::Time::deltaTime();
    if (m_CooldownTimer < 0) {
        FireTrigger();
        // Starts the pause at the trigger. When the throw is animated, the release event starts it
        // once more.
        SetAnimationCD();
    }
    // The key waits neither for the cooldown nor for the release frame: a fan leaves at once.
    if (devFire) {
        ++m_FireTriggers;
        if (eng::Animator* a = ThrowAnimator()) a->SetTrigger("Fire");
        FireProjectile();
    }
}

// Each condition guards the wait for the release event. If an animator that cannot play the throw
// were returned, FireTrigger would set the trigger and return, and no shot would follow.
eng::Animator* RunnerPlayer::ThrowAnimator() const {
    eng::Animator* a = m_Animator.get();
    return a && a->isActiveAndEnabled() && a->runtimeAnimatorController() && a->HasParameter("Fire") ? a : nullptr;
}

// The throw animation releases the shots at its release frame (AnimationEventFire); a figure
// without one throws at once.
void RunnerPlayer::FireTrigger() {
    ++m_FireTriggers;
    if (eng::Animator* a = ThrowAnimator()) {
        a->SetTrigger("Fire");
        return;
    }
    FireProjectile();
}

// The figure freezes where it stands; nothing sets the speed back in this level.
void RunnerPlayer::StopFiring() {
    m_CanFire = false;
    if (eng::Animator* a = m_Animator.get()) a->speed(0);
}

void RunnerPlayer::SetAnimationCD() {
    // A rate that was never set would make the pause endless; the slowest rate stands in.
    const float r = m_FireRate > 0 ? m_FireRate : m_MinFireRate;
    // The pause falls with the square of the rate: a rate of 2 gives 0.25 seconds, a rate of 0.5
    // gives 4. If the slowest rate is not positive either, the pause is one second.
    m_CooldownTimer = r > 0 ? 1.0f / (r * r) : 1.0f;
}

// Throws one fan without looking at m_CanFire or the cooldown; callers decide when. With no
// projectile set or a bullet count of 0 nothing leaves.
void RunnerPlayer::FireProjectile() {
    Projectile* templ = m_Projectile.get();
    if (!templ) return;
    eng::Transform* point = m_ProjectileSpawnPoint.get() ? m_ProjectileSpawnPoint.get() : transform();
    for (int i = 0; i < m_NumberOfBullets; ++i) {
        // glm takes w first, so this is the identity rotation; the fan angle replaces it below.
        eng::GameObject* go = eng::Pools::Spawn(templ->gameObject(), point->position(), glm::quat(1, 0, 0, 0));
        Projectile* p = go ? go->GetComponent<Projectile>() : nullptr;
        if (!p) continue;
        const float a = FanAngle(i, m_NumberOfBullets, m_DegreeBtwBullets);
        go->transform()->rotation(glm::angleAxis(glm::radians(a), glm::vec3(0, 1, 0)));
        // Set on every spawn, since a projectile from the pool may still carry the values of an
        // earlier throw.
        p->_speed = m_BulletSpeed;
        p->_maxRange = m_Range;
    }
}

// Takes no amount: each setter reads the stats, which must already include the gate. Money and
// damage gates change nothing on the figure.
void RunnerPlayer::GateInteracted(EGateType type) {
    switch (type) {
    case EGateType::FireRate: SetFireRate(); break;
    case EGateType::Range: SetRange(); break;
    case EGateType::Year: ChangeYear(); break;
    case EGateType::AdditionalBullet: SetBulletCount(); break;
    case EGateType::Money:
    case EGateType::Damage: break;
    }
}

void RunnerPlayer::SetFireRate() {
    const auto* data = m_CurrentWeaponData.get();
    PlayerIncrementalController* stats = Stats();
    // A missing stats object or weapon counts as 0, and the clamp then lifts the sum to the
    // slowest rate.
    const float s = (stats ? stats->GetFireRate() : 0.0f) + (data ? data->m_BaseFireRate : 0.0f);
    // std::clamp needs a lower bound that is not above the upper one. Should the content set a
    // minimum of 3 and a maximum of 2, both bounds become 3.
    m_FireRate = std::clamp(s, m_MinFireRate, std::max(m_MinFireRate, m_MaxFireRate));
    if (eng::Animator* a = m_Animator.get(); a && a->HasParameter("FireRate")) a->SetFloat("FireRate", m_FireRate);
}

void RunnerPlayer::SetRange() {
    const auto* data = m_CurrentWeaponData.get();
    PlayerIncrementalController* stats = Stats();
    m_Range = (stats ? stats->GetRange() : 0.0f) + (data ? data->m_BaseRange : 0.0f);
}

void RunnerPlayer::SetBulletSpeed() {
    // Without weapon data the previous speed stays, whereas rate and range are computed from the
    // stats alone.
    if (const auto* data = m_CurrentWeaponData.get()) m_BulletSpeed = data->m_BulletSpeed;
}

void RunnerPlayer::SetBulletCount() {
    PlayerIncrementalController* stats = Stats();
    // The figure has one shot of its own: two collected bullets make a fan of three.
    m_NumberOfBullets = (stats ? stats->_collectedBullet : 0) + 1;
}

void RunnerPlayer::GetIndexFromYear() {
    // The last threshold reached wins, so the list must be ascending. With 1800, 1900 and 2000,
    // the year 1950 matches the first two and gives index 1. A year below the first threshold
    // leaves m_Index as it was.
    for (size_t i = 0; i < m_YearList.size(); ++i)
        if (m_Year >= m_YearList[i]) m_Index = static_cast<int>(i);
}

float RunnerPlayer::EraProgress(int year, int index, const std::vector<int>& years) {
    // The last era has no next threshold and counts as full, as does an index outside the list.
    if (index < 0 || index + 1 >= static_cast<int>(years.size())) return 1.0f;
    const int span = years[index + 1] - years[index];
    if (span == 0) return 1.0f;
    // Between 1800 and 1900, the year 1825 gives 0.25. A year before the era's threshold gives a
    // negative result.
    return static_cast<float>(year - years[index]) / static_cast<float>(span);
}

void RunnerPlayer::ChangeWeapon() {
    // The index is used on both lists, so the shorter one sets the limit. Beyond it the figure
    // keeps its present weapon and values.
    const int n = static_cast<int>(std::min(m_ItemList.size(), m_ThrowableWeaponList.size()));
    if (m_Index < 0 || m_Index >= n) {
        eng::Log::Error("RunnerPlayer: " + gameObject()->name() + " has no weapon for era index " + std::to_string(m_Index) + " (" +
                        std::to_string(m_ItemList.size()) + " models, " + std::to_string(m_ThrowableWeaponList.size()) + " weapon assets)");
        return;
    }
    // Off before on: if both eras share one model object, it still ends up active.
    if (eng::GameObject* old = m_CurrentItem.get()) old->SetActive(false);
    m_CurrentItem = m_ItemList[m_Index];
    if (eng::GameObject* item = m_CurrentItem.get()) item->SetActive(true);
    m_CurrentWeaponData = m_ThrowableWeaponList[m_Index];
    if (const auto* data = m_CurrentWeaponData.get()) {
        m_Projectile = data->m_Projectile;
        eng::Animator* a = m_Animator.get();
        // A weapon without its own override leaves the animator with the controller it already
        // has.
        if (auto* throws = data->m_AnimatorOverrideController.get(); a && throws) a->runtimeAnimatorController(throws);
    }
    UpdateYearText();
    // Rate and range contain the weapon's base values, so they have to be computed again once
    // m_CurrentWeaponData has changed.
    SetFireRate();
    SetRange();
    SetBulletSpeed();
    SetBulletCount();
}

void RunnerPlayer::UpdateYearText() {
    if (eng::Text* t = m_YearText.get()) t->text(std::to_string(m_Year));
}

// The game screen's slider counts only while it is active in the scene; otherwise the tap-to-play
// one is used, and the result may be null.
CoreSlider* RunnerPlayer::ActiveSlider() const {
    CoreSlider* game = GameScreenSlider();
    if (game && game->gameObject()->activeInHierarchy()) return game;
    return TapToPlaySlider();
}

void RunnerPlayer::ChangeYear() {
    PlayerIncrementalController* stats = Stats();
    m_Year = std::max(0, stats ? stats->GetYear() : 0);
    // Kept for comparison, so that the weapon is swapped only when the year crosses into another
    // era.
    const int old = m_Index;
    GetIndexFromYear();
    CoreSlider* slider = ActiveSlider();
    if (m_Index != old) {
        ChangeWeapon();
        if (slider) {
            // The bar is emptied first, so the new era fills up from 0 instead of sliding on from
            // the old era's level.
            slider->SetValue(0);
            slider->SetImages(m_Index);
        }
    }
    if (slider) {
        if (m_Index < static_cast<int>(m_YearList.size()) - 1) slider->SetValueLerp(EraProgress(m_Year, m_Index, m_YearList), 0.3f);
        else slider->SetValue(1);
        slider->SetImages(m_Index);
    }
    UpdateYearText();
}

void RunnerPlayer::DelayedSlider(CoreSlider* slider, float delay) {
    if (!slider) return;
    eng::Ref<CoreSlider> target(slider);
    eng::Ref<RunnerPlayer> self(this);
    // Progress is fixed now, at the call, while the images below follow the index the figure has
    // when the delay ends.
    const bool last = m_Index >= static_cast<int>(m_YearList.size()) - 1;
    const float progress = EraProgress(m_Year, m_Index, m_YearList);
    Utilities::DelayedCall(delay, [target, self, last, progress] {
        CoreSlider* s = target.get();
        RunnerPlayer* rp = self.get();
        // Slider or figure may have gone, or the slider may have been switched off, during the
        // delay.
        if (!s || !rp || !s->isActiveAndEnabled()) return;
        if (last) s->SetValue(1);
        else s->SetValueLerp(progress, 0.3f);
        s->SetImages(rp->m_Index);
    });
}

void RunnerPlayer::SetTapToPlayScreenSlider() { DelayedSlider(TapToPlaySlider(), 0.2f); }

void RunnerPlayer::SetGameScreenSlider() {
    CoreSlider* slider = GameScreenSlider();
    if (!slider) return;
    // Has to be active before the delayed update, which does nothing for an inactive slider.
    if (!slider->gameObject()->activeInHierarchy()) slider->gameObject()->SetActive(true);
    DelayedSlider(slider, 0.1f);
}

void RunnerPlayer::Event_OnLevelSetupEnd(const Vantorix::Managers::EventParams*) {
    // The thresholds must be in place before GetIndexFromYear searches them.
    if (auto* rv = Vantorix::Data::Remote::RemoteVariables::Instance()) m_YearList = rv->m_Parameters.m_EvolveYearList;
    PlayerIncrementalController* stats = Stats();
    m_Year = stats ? stats->GetYear() : 0;
    GetIndexFromYear();
    // The hand shows how many levels the player has completed.
    auto* pd = Vantorix::Data::Local::PlayerData::Instance();
    const int completed = pd && pd->m_Data ? pd->m_Data->m_CompletedLevelCount : 0;
    auto* end = CompletedLevelController::Instance();
    if (completed >= 1 && end && !end->m_MaterialList.empty())
        if (eng::MeshRenderer* hand = m_Hand.get()) {
            // One completed level shows the first material. With five materials, eight completed
            // levels stop at index 4, the last.
            const size_t i = std::min(static_cast<size_t>(completed - 1), end->m_MaterialList.size() - 1);
            if (eng::Material* m = end->m_MaterialList[i].get()) hand->sharedMaterial(m);
        }
    // Called even if the index is unchanged, unlike in ChangeYear: a new level's figure still
    // needs its model, projectile and values.
    ChangeWeapon();
    SetTapToPlayScreenSlider();
}

void RunnerPlayer::Event_OnPlayStart(const Vantorix::Managers::EventParams*) {
    SetFireRate();
    m_CanFire = true;
    SetGameScreenSlider();
}

void RunnerPlayer::Event_OnPropertyUpgraded(const std::string& id, const Vantorix::IncrementalIdle::IncrementalValue&) {
    if (gameObject()->activeInHierarchy())
        if (eng::FeedbackPlayer* fb = m_IncrementalFB.get()) fb->PlayFeedbacks();
    // Other upgrades play the feedback but change no value here.
    if (id == "Year") ChangeYear();
    else if (id == "FireRate") SetFireRate();
}

void AnimationEventFire::FireEventTrigger() {
    if (RunnerPlayer* rp = m_RunnerPlayer.get()) {
        rp->FireProjectile();
        // Restarts the pause from the release. At a rate of 2 with the release 0.1 seconds after
        // the trigger, throws come about 0.35 seconds apart instead of 0.25.
        rp->SetAnimationCD();
    }
}
