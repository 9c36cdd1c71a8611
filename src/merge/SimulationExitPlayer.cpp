/*
 * Mounts hand weapons in the figure's slots, passes gate effects on to them and ends their fire.
 * SpawnWeapon fills the first free slot, and the gate, stop and level methods later walk the same
 * m_SlotList, skipping slots without a weapon. Buff slots work differently: handing one out
 * removes it from its list. GateInteracted measures what a gate did to the first mounted weapon
 * and adds it to a running total.
 */
#include "merge/SimulationExitPlayer.h"

#include "core/Logger.h"
#include "platform/feedback/Feedback.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/TypeRegistry.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(SimulationExitPlayer, "SimulationExitPlayer");

using Vantorix::Core::Logger;
using Vantorix::RunnerGenerator::Runner;

SimulationExitPlayer* SimulationExitPlayer::OfRunner() {
    Runner* runner = Runner::Instance();
    if (auto* figure = runner ? Runner::Get<SimulationExitPlayer>(runner->m_SimulationExitPlayer) : nullptr) return figure;
    return Instance();
}

std::string SimulationExitPlayer::LevelName() const {
    const eng::Scene* scene = gameObject()->scene();
    return scene ? scene->name() : std::string("no scene");
}

Slot* SimulationExitPlayer::GetFreeSlot() const {
    for (const auto& ref : m_SlotList)
        if (Slot* slot = ref.get(); slot && !slot->m_Weapon.get()) return slot;
    return nullptr;
}

// The slot is erased as it is handed out because its child count stays 0 until something is
// parented to it; a second call before then would otherwise return the same one. Slots that
// already have children are skipped and stay listed.
eng::Transform* SimulationExitPlayer::GetFreeSkillSlot() {
    for (auto it = m_BuffSlotList.begin(); it != m_BuffSlotList.end(); ++it) {
        eng::Transform* slot = it->get();
        if (!slot || slot->childCount() > 0) continue;
        m_BuffSlotList.erase(it);
        return slot;
    }
    return nullptr;
}

HandWeaponController* SimulationExitPlayer::SpawnWeapon(int level) {
    Slot* slot = GetFreeSlot();
    if (!slot) {
        Logger::LogWarning("SimulationExitPlayer", "No free weapon slot on the exit figure of " + LevelName() + " for a level " +
                                                       std::to_string(level) + " weapon");
        return nullptr;
    }
    // Levels start at 1 and the data list at 0, so level 3 reads entry 2. Level 0 gives -1, which
    // the range check turns into missing data.
    const int index = level - 1;
    _GameScripts::ShooterWeapon* data =
        index >= 0 && index < static_cast<int>(m_ShooterWeaponDataList.size()) ? m_ShooterWeaponDataList[index].get() : nullptr;
    HandWeaponController* templ = m_Weapon.get();
    if (!data || !templ) {
        Logger::LogWarning("SimulationExitPlayer", "The exit figure of " + LevelName() + " has no " +
                                                       (templ ? "weapon data" : "hand weapon") + " for level " + std::to_string(level));
        return nullptr;
    }
    HandWeaponController* weapon = eng::Instantiate(templ, slot->transform()->position(), glm::quat(1, 0, 0, 0), slot->transform());
    if (!weapon) return nullptr;
    if (!weapon->Setup(index, data)) {
        eng::Object::Destroy(weapon->gameObject());
        return nullptr;
    }
    // The slot is filled only after Setup succeeds, so a failed weapon is destroyed and the slot
    // stays free for the next call.
    slot->m_Weapon = weapon;
    if (eng::GameObject* model = m_Model.get()) model->SetActive(true);
    return weapon;
}

HandWeaponController* SimulationExitPlayer::FirstWeapon() const {
    for (const auto& ref : m_SlotList)
        if (Slot* slot = ref.get())
            if (HandWeaponController* w = slot->m_Weapon.get()) return w;
    return nullptr;
}

void SimulationExitPlayer::GateInteracted(EGateType type) {
    // The stats are read before the gate acts so that the difference can be taken afterwards: a
    // fire rate going from 2 to 2.5 adds 0.5 to the total.
    const HandWeaponController* before = FirstWeapon();
    const float rate = before ? before->m_FireRate : 0, range = before ? before->m_Range : 0;
    const int bullets = before ? before->m_BulletCount : 0;
    switch (type) {
    case EGateType::FireRate: SetFireRate(); break;
    case EGateType::Range: SetRange(); break;
    case EGateType::AdditionalBullet: SetBulletCount(); break;
    default: break;
    }
    // A difference means something only on the same weapon; with none mounted, the totals stay as
    // they are.
    if (const HandWeaponController* w = FirstWeapon(); w && w == before) {
        _gateChanges.fireRate += w->m_FireRate - rate;
        _gateChanges.range += w->m_Range - range;
        _gateChanges.bullets += w->m_BulletCount - bullets;
    }
}

void SimulationExitPlayer::SetFireRate() {
    for (const auto& ref : m_SlotList)
        if (Slot* slot = ref.get())
            if (HandWeaponController* w = slot->m_Weapon.get()) w->SetFireRate();
}

void SimulationExitPlayer::SetRange() {
    for (const auto& ref : m_SlotList)
        if (Slot* slot = ref.get())
            if (HandWeaponController* w = slot->m_Weapon.get()) w->SetRange();
}

void SimulationExitPlayer::SetBulletCount() {
    for (const auto& ref : m_SlotList)
        if (Slot* slot = ref.get())
            if (HandWeaponController* w = slot->m_Weapon.get()) w->SetBulletCount();
}

void SimulationExitPlayer::StopFiring() {
    // Firing is switched off on the weapons first, then the feedback objects below the figure are
    // deactivated.
    for (const auto& ref : m_SlotList)
        if (Slot* slot = ref.get())
            if (HandWeaponController* w = slot->m_Weapon.get()) w->m_CanFire = false;
    std::vector<eng::FeedbackPlayer*> players;
    gameObject()->GetComponentsInChildren(players);
    // Collected first: deactivating an object changes what the walk would see.
    std::vector<eng::Ref<eng::GameObject>> objects;
    // The figure's own object stays: switching it off would take the weapons off the track.
    for (eng::FeedbackPlayer* p : players)
        if (p->gameObject() != gameObject()) objects.emplace_back(p->gameObject());
    // An object with two feedback players is listed twice; the second SetActive(false) asks for
    // the state it already has.
    for (auto& o : objects)
        if (eng::GameObject* go = o.get()) go->SetActive(false);
}

std::vector<int> SimulationExitPlayer::MountedLevels() const {
    std::vector<int> levels;
    for (const auto& ref : m_SlotList) {
        Slot* slot = ref.get();
        HandWeaponController* w = slot ? slot->m_Weapon.get() : nullptr;
        if (!w) continue;
        // The level is read from the first active model: index 2 means level 3. A weapon with no
        // active model adds nothing, so the result can be shorter than the number of mounted
        // weapons.
        for (size_t i = 0; i < w->m_WeaponObjectList.size(); ++i)
            if (Weapon* model = w->m_WeaponObjectList[i].get(); model && model->gameObject()->activeSelf()) {
                levels.push_back(static_cast<int>(i) + 1);
                break;
            }
    }
    return levels;
}
