/*
 * Looks up a coin's worth for the current level on the first frame, then pays it through Income on
 * the first touch, updating the run's tally and announcing the gain.
 */
#include "runner/Money.h"

#include "core/GameEvents.h"
#include "data/TrackTally.h"
#include "data/Wallet.h"
#include "flow/GameManager.h"
#include "platform/serialize/TypeRegistry.h"
#include "upgrades/Income.h"
#include "upgrades/IncrementalManager.h"

ENG_REGISTER_TYPE(Money, "Money");

void Money::OnFirstFrame() {
    auto* im = Vantorix::IncrementalIdle::IncrementalManager::Instance();
    auto* p = im ? im->GetProperty("Money") : nullptr;
    if (!p) return; // the manager has said which property is missing
    // Without the property the early return above leaves m_Value as it was set on the object.
    m_Value = p->GetValue(Vantorix::Managers::GameManager::m_CurrentLevelIndex()).m_Value;
}

void Money::OnInteraction(eng::Collider& _collider) {
    if (_collected) return;
    _collected = true;
    Collectible::OnInteraction(_collider);
    TrackTally& tally = TrackTally::Get();
    ++tally.coinsPickedUp;
    // The tally counts what the wallet will get: the multiplied, rounded coins.
    const int64_t coins = Vantorix::IncrementalIdle::Income::Earn(m_Value, Vantorix::Data::Wallet::Pickup);
    tally.coinsFromPickups += static_cast<double>(coins);
    // A payout of zero still counts as a picked-up coin but raises no event. Listeners get the
    // base m_Value, not the amount Earn returned.
    if (coins != 0) Vantorix::Managers::GameEvents::CoinsEarned().Invoke(m_Value, transform());
}
