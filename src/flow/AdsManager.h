#pragma once
#include "core/SingletonComponent.h"

namespace Vantorix::Managers {

// Whether adverts show, and the play-time timer behind the rate-us prompt.
class AdsManager : public Vantorix::Core::Utilities::SingletonComponent<AdsManager> {
public:
    bool m_IsAdsActive = true;

    template <class V>
    void Fields(V& v) {
        v("m_IsAdsActive", m_IsAdsActive);
    }

    float m_RateUsCooldown() const;
    void m_RateUsCooldown(float value);
    float rateUsTimer() const { return m_RateUsTimer; }

    void ShowRateUs();
    void OnAfterFrame() override;

private:
    float m_RateUsTimer = 0;
};

} // namespace Vantorix::Managers
