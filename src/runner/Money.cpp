/*
 * Prices a coin once on the first frame, then on the first contact adds it to the track tally and
 * shows the income on the game screen.
 */
#include "runner/Money.h"

#include "flow/GameManager.h"
#include "platform/serialize/TypeRegistry.h"
#include "runner/TrackTally.h"
#include "ui/GameScreen.h"
#include "upgrades/IncrementalManager.h"

ENG_REGISTER_TYPE(Money, "Money");

void Money::OnFirstFrame() {
    auto* im = Vantorix::IncrementalIdle::IncrementalManager::Instance();
    auto* p = im ? im->GetProperty("Money") : nullptr;
    // Without the property the coin keeps the value its field already holds.
    if (!p) return;  // the manager has said which property is missing
    m_Value = p->GetValue(Vantorix::Managers::GameManager::m_CurrentLevelIndex()).m_Value;
}

void Money::OnInteraction(eng::Collider& _collider) {
    if (_collected) return;
    // Set before the base class runs, so a repeated contact stops at the check above.
    _collected = true;
    Collectible::OnInteraction(_collider);
    TrackTally& tally = TrackTally::Get();
    ++tally.coinsPickedUp;
    tally.coinsFromPickups += m_Value;
    if (auto* screen = Vantorix::UI::GameScreen::Instance()) screen->CreateMoneyIncome(m_Value, transform());
}
