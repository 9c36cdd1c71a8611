#pragma once
#include "ui/RewardedStatePopUp.h"
#include "ui/Screen.h"

namespace Vantorix::UI {

// The strip where the banner advert sits; on screen from the first frame whatever the state.
class AdsScreen : public Vantorix::Core::UI::Screen<AdsScreen> {
public:
    eng::Ref<eng::GameObject> m_BannerLine;
    eng::Ref<RewardedStatePopUp> m_RewardStatePopup;

    template <class V>
    void Fields(V& v) {
        Screen::Fields(v);
        v("m_BannerLine", m_BannerLine);
        v("m_RewardStatePopup", m_RewardStatePopup);
    }

    void OnEnable() override;
    void OnFirstFrame() override;
};

} // namespace Vantorix::UI
