/*
 * Asks every frame whether saving is impossible and switches the banner to match, calling
 * SetActive only on a change. Without a banner it does nothing.
 */
#include "ui/SaveWarningBanner.h"

#include "data/PlayerData.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::UI {

ENG_REGISTER_TYPE(SaveWarningBanner, "SaveWarningBanner", "Vantorix.UI.SaveWarningBanner");

void SaveWarningBanner::OnFrame() {
    eng::GameObject* banner = m_Banner.get();
    if (!banner) return;
    const bool show = Vantorix::Data::Local::PlayerData::CannotSave();
    if (banner->activeSelf() != show) banner->SetActive(show);
}

} // namespace Vantorix::UI
