#pragma once
#include "core/SingletonComponent.h"
#include "data/EGateType.h"

// The player's combat stats for the current run: what the gates gave, what the merged power-ups
// multiplied, and the bought upgrades. A new level scene brings a fresh instance.
class PlayerIncrementalController : public Vantorix::Core::Utilities::SingletonComponent<PlayerIncrementalController> {
public:
    float _collectedFireRate = 0;
    float _collectedRange = 0;
    int _collectedYear = 0;
    int _collectedBullet = 0;
    float m_FireRateMultiplier = 1;
    float m_RangeMultiplier = 1;

    template <class V>
    void Fields(V& v) {
        v("_collectedFireRate", _collectedFireRate);
        v("_collectedRange", _collectedRange);
        v("_collectedYear", _collectedYear);
        v("_collectedBullet", _collectedBullet);
        v("m_FireRateMultiplier", m_FireRateMultiplier);
        v("m_RangeMultiplier", m_RangeMultiplier);
    }
    bool takesFrameHooks() const override { return true; }
    void OnFirstFrame() override;

    void GateInteracted(EGateType gateType, float value);
    float GetFireRate() const;
    float GetRange() const;
    int GetYear() const;
    int GetBulletCount() const { return _collectedBullet; }
    void SetBulletCount(int count) { _collectedBullet = count; }

    // A crash costs the tuning's crash years (never below 0), on the stat owner of the level.
    static void LoseCrashYears();
    // The current value of a bought upgrade, 0 when the property or its manager is missing.
    static float UpgradeValue(const char* propertyId);
};
