/*
 * Counts play time frame by frame and, when ShowRateUs is called after the count has passed the
 * remotely configured cooldown, restarts the count and logs the prompt.
 */
#include "flow/AdsManager.h"

#include "data/RemoteVariables.h"
#include "flow/GameManager.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

namespace Vantorix::Managers {

ENG_REGISTER_TYPE(AdsManager, "AdsManager", "Vantorix.Managers.AdsManager");

using Vantorix::Data::Remote::RemoteVariables;

float AdsManager::m_RateUsCooldown() const {
    RemoteVariables* rv = RemoteVariables::Instance();
    return rv ? rv->m_Parameters.m_RateUsCooldown : 2.0f;
}

void AdsManager::m_RateUsCooldown(float value) {
    if (RemoteVariables* rv = RemoteVariables::Instance()) rv->m_Parameters.m_RateUsCooldown = value;
}

void AdsManager::OnAfterFrame() {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->m_State == GameManager::State::Playing) m_RateUsTimer += eng::Time::deltaTime();
}

void AdsManager::ShowRateUs() {
    // The comparison is strict: with the fallback cooldown of 2, a timer at exactly 2.0 shows
    // nothing and keeps counting.
    if (m_RateUsTimer > m_RateUsCooldown()) {
        m_RateUsTimer = 0;
        eng::Log::Info("Rate Us Show");
    }
}

} // namespace Vantorix::Managers
