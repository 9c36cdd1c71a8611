/*
 * Polls the pause manager and the sound setting every frame and brings the screen in line with
 * them. The buttons change only the pause or the setting, never the view; the next OnFrame shows
 * the result.
 */
#include "ui/PauseScreen.h"

#include "data/PlayerData.h"
#include "flow/PauseManager.h"
#include "platform/serialize/TypeRegistry.h"
#include "ui/UIButtonBinding.h"

namespace Vantorix::UI {

using Vantorix::Core::UI::UIHandlers;
using Vantorix::Data::Local::PlayerData;
using Vantorix::Managers::PauseManager;

ENG_REGISTER_TYPE(PauseScreen, "PauseScreen", "Vantorix.UI.PauseScreen");
[[maybe_unused]] static const bool kHandlers = UIHandlers::Add("OnClickResumeBtn", &PauseScreen::OnClickResumeBtn) &&
                                               UIHandlers::Add("OnClickBtnSound", &PauseScreen::OnClickBtnSound);

namespace {
// Points into the save data itself, so a write through it changes the setting. Null while there is
// no save data.
Vantorix::Data::Local::SettingsData* Settings() {
    PlayerData* pd = PlayerData::Instance();
    return pd && pd->m_Data ? &pd->m_Data->m_Settings : nullptr;
}
} // namespace

void PauseScreen::OnFrame() {
    PauseManager* pm = PauseManager::Instance();
    const bool paused = pm && pm->IsPausedByPlayer();
    // The state test keeps a screen that is already Shown from being shown again every frame.
    if (paused && state() != State::Shown) Show();
    else if (!paused && state() == State::Shown) Hide();
    // Runs while hidden too, so the icon and label are current when the screen comes up.
    if (auto* s = Settings()) {
        if (auto* icon = m_SoundDisableIcon.get()) icon->SetActive(!s->m_IsSoundOn);
        if (auto* text = m_SoundText.get()) text->text(s->m_IsSoundOn ? m_SoundOnLabel : m_SoundOffLabel);
    }
}

void PauseScreen::OnClickResumeBtn() {
    if (PauseManager* pm = PauseManager::Instance()) pm->Resume();
}

void PauseScreen::OnClickBtnSound() {
    if (auto* s = Settings()) s->m_IsSoundOn = !s->m_IsSoundOn;
}

} // namespace Vantorix::UI
