/*
 * Shows or hides the banner line on enabling and turns the content root on at the first frame.
 */
#include "ui/AdsScreen.h"

#include "flow/AdsManager.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::UI {

ENG_REGISTER_TYPE(AdsScreen, "AdsScreen", "Vantorix.UI.AdsScreen");

void AdsScreen::OnEnable() {
    Screen::OnEnable();
    auto* ads = Vantorix::Managers::AdsManager::Instance();
    // The flag is read at this moment; without an ads manager the line is hidden.
    if (auto* line = m_BannerLine.get()) line->SetActive(ads && ads->m_IsAdsActive);
}

void AdsScreen::OnFirstFrame() {
    Screen::OnFirstFrame();
    if (auto* root = ContentRoot()) root->SetActive(true);
}

} // namespace Vantorix::UI
