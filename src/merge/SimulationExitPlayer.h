#pragma once
#include <vector>

#include "combat/HandWeaponController.h"
#include "combat/ShooterWeapon.h"
#include "core/SingletonComponent.h"
#include "data/EGateType.h"
#include "merge/Slot.h"
#include "platform/base/Ref.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

// The figure that leaves the merge area carrying the merged weapons in its slots and the
// power-ups in its buff slots.
class SimulationExitPlayer : public Vantorix::Core::Utilities::SingletonComponent<SimulationExitPlayer> {
public:
    std::vector<eng::Ref<_GameScripts::ShooterWeapon>> m_ShooterWeaponDataList;
    eng::Ref<HandWeaponController> m_Weapon;
    std::vector<eng::Ref<Slot>> m_SlotList;
    std::vector<eng::Ref<eng::Transform>> m_BuffSlotList;
    // The figure's body: hidden while the running figure stands in its place, shown with the
    // first mounted weapon.
    eng::Ref<eng::GameObject> m_Model;

    template <class V>
    void Fields(V& v) {
        SingletonComponent::Fields(v);
        v("m_ShooterWeaponDataList", m_ShooterWeaponDataList);
        v("m_Weapon", m_Weapon);
        v("m_SlotList", m_SlotList);
        v("m_BuffSlotList", m_BuffSlotList);
        v("m_Model", m_Model);
    }
    bool takesFrameHooks() const override { return true; }

    // The runner's exit figure, or the level's one when the runner names none.
    static SimulationExitPlayer* OfRunner();

    // The mounted weapon, or absent (with one warning naming the level) when no slot, weapon
    // data or model is left for it.
    HandWeaponController* SpawnWeapon(int level);
    Slot* GetFreeSlot() const;
    eng::Transform* GetFreeSkillSlot();
    void GateInteracted(EGateType type);
    void SetFireRate();
    void StopFiring();
    // Levels of the mounted weapons, in slot order.
    std::vector<int> MountedLevels() const;

    // What the gates passed so far changed on the figure's weapons (the first mounted one: a
    // gate changes them all alike).
    struct StatChanges {
        float fireRate = 0, range = 0;
        int bullets = 0;
    };
    const StatChanges& GateStatChanges() const { return _gateChanges; }

private:
    void SetRange();
    void SetBulletCount();
    std::string LevelName() const;
    HandWeaponController* FirstWeapon() const;

    StatChanges _gateChanges;
};
