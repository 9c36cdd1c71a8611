/*
 * Collects what gates give the player during a run and combines it with bought upgrades.
 * GateInteracted changes the collected amounts, or pays coins for a money gate; the getters add
 * the current upgrade value whenever they are called, so a purchase shows up without a refresh
 * here. Weapons that copy these results must read them again.
 */
#include "combat/PlayerIncrementalController.h"

#include <algorithm>

#include "core/GameEvents.h"
#include "data/RemoteVariables.h"
#include "data/TrackTally.h"
#include "data/Wallet.h"
#include "platform/serialize/TypeRegistry.h"
#include "upgrades/Income.h"
#include "upgrades/IncrementalManager.h"

ENG_REGISTER_TYPE(PlayerIncrementalController, "PlayerIncrementalController");

using Vantorix::Data::Remote::RemoteVariables;
using Vantorix::IncrementalIdle::IncrementalManager;

namespace {
float FireRateGateMultiplier() {
    RemoteVariables* rv = RemoteVariables::Instance();
    return rv ? rv->m_Parameters.m_FireRateGateMultiplier : 0.05f;
}
} // namespace

// Multipliers start at 1 whatever was loaded, and one set before the first frame is lost. The
// collected amounts are left as they are.
void PlayerIncrementalController::OnFirstFrame() {
    m_FireRateMultiplier = 1;
    m_RangeMultiplier = 1;
}

void PlayerIncrementalController::GateInteracted(EGateType gateType, float value) {
    switch (gateType) {
    // Gate values are scaled down first: at the fallback 0.05 a gate of 10 adds 0.5. A negative
    // gate can't take the collected rate below 0.
    case EGateType::FireRate: _collectedFireRate = std::max(0.0f, _collectedFireRate + FireRateGateMultiplier() * value); break;
    case EGateType::Range: _collectedRange = std::max(0.0f, _collectedRange + value); break;
    case EGateType::Money:
        // A money gate pays like a coin on the track, and is counted with them.
        if (const int64_t coins = Vantorix::IncrementalIdle::Income::Earn(value, Vantorix::Data::Wallet::Pickup)) {
            // The tally takes the coins actually paid, while the event carries the gate's base
            // value. A payment of 0 does neither.
            TrackTally::Get().coinsFromPickups += static_cast<double>(coins);
            Vantorix::Managers::GameEvents::CoinsEarned().Invoke(value, transform());
        }
        break;
    case EGateType::Damage: break;
    // The cast drops the fraction, so 2.7 adds 2 years.
    case EGateType::Year: _collectedYear = std::max(0, _collectedYear + static_cast<int>(value)); break;
    case EGateType::AdditionalBullet: _collectedBullet += static_cast<int>(value); break;
    }
}

void PlayerIncrementalController::LoseCrashYears() {
    RemoteVariables* rv = RemoteVariables::Instance();
    const int crash = rv ? rv->m_Parameters.m_ObstacleCrashYear : 15;
    // Sent as a negative Year gate to share its floor: 10 collected years less 15 become 0. Bought
    // years are not touched.
    if (auto* stats = Instance()) stats->GateInteracted(EGateType::Year, static_cast<float>(-crash));
}

float PlayerIncrementalController::UpgradeValue(const char* propertyId) {
    IncrementalManager* im = IncrementalManager::Instance();
    if (!im) return 0;
    auto* p = im->GetProperty(propertyId);
    return p ? p->GetCurrentValue().m_Value : 0;
}

// The multiplier acts on the upgrade alone: 1 collected, 2 bought and a multiplier of 2 give 5.
float PlayerIncrementalController::GetFireRate() const { return _collectedFireRate + UpgradeValue("FireRate") * m_FireRateMultiplier; }

// Here the multiplier covers the collected part too, so the same numbers give 6.
float PlayerIncrementalController::GetRange() const { return (_collectedRange + UpgradeValue("Range")) * m_RangeMultiplier; }

int PlayerIncrementalController::GetYear() const { return _collectedYear + static_cast<int>(UpgradeValue("Year")); }
