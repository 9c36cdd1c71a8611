/*
 * Shows the sound and haptic settings as two icons, flips them on a click, and holds a running
 * game while the panel is open. The click handlers only write the save data; OnPhysicsStep reads
 * it back into the icons. Opening may take a hold, and both closing and disabling give it back
 * through Release.
 */
#include "ui/SettingsBar.h"

#include "data/PlayerData.h"
#include "flow/GameManager.h"
#include "flow/PauseManager.h"
#include "platform/serialize/TypeRegistry.h"
#include "ui/UIButtonBinding.h"

namespace Vantorix::UI {

using Vantorix::Core::UI::UIHandlers;
using Vantorix::Data::Local::PlayerData;

ENG_REGISTER_TYPE(SettingsBar, "SettingsBar", "Vantorix.UI.SettingsBar");
[[maybe_unused]] static const bool kHandlers = UIHandlers::Add("OnClickBtn", &SettingsBar::OnClickBtn) &&
                                               UIHandlers::Add("OnClickBtnHaptic", &SettingsBar::OnClickBtnHaptic) &&
                                               UIHandlers::Add("OnClickBtnSound", &SettingsBar::OnClickBtnSound);

namespace {
// Null until the player data and its contents exist, so callers test the result before each use.
Vantorix::Data::Local::SettingsData* Settings() {
    PlayerData* pd = PlayerData::Instance();
    return pd && pd->m_Data ? &pd->m_Data->m_Settings : nullptr;
}
} // namespace

void SettingsBar::OnPhysicsStep() {
    auto* s = Settings();
    if (!s) return;
    if (auto* icon = m_HapticDisableIcon.get()) icon->SetActive(!s->m_IsHapticOn);
    if (auto* icon = m_SoundDisableIcon.get()) icon->SetActive(!s->m_IsSoundOn);
}

void SettingsBar::OnClickBtn() {
    if (auto* f = (Shown ? m_HideFeedback : m_ShowFeedback).get()) f->PlayFeedbacks();
    Shown = !Shown;
    using Vantorix::Managers::GameManager;
    using Vantorix::Managers::PauseManager;
    if (!Shown) {
        Release();
        return;
    }
    GameManager* gm = GameManager::Instance();
    PauseManager* pm = PauseManager::Instance();
    // A panel opened outside a run takes no hold, and _holding stays false.
    if (gm && pm && gm->m_State == GameManager::State::Playing) {
        pm->HoldForSettings(true);
        _holding = true;
    }
}

void SettingsBar::OnDisable() { Release(); }

void SettingsBar::Release() {
    // Closing and then disabling gets here twice; the flag gives the hold back once, and only if
    // this panel took it.
    if (!_holding) return;
    _holding = false;
    if (auto* pm = Vantorix::Managers::PauseManager::Instance()) pm->HoldForSettings(false);
}

void SettingsBar::OnClickBtnHaptic() {
    if (auto* s = Settings()) s->m_IsHapticOn = !s->m_IsHapticOn;
}

void SettingsBar::OnClickBtnSound() {
    if (auto* s = Settings()) s->m_IsSoundOn = !s->m_IsSoundOn;
}

} // namespace Vantorix::UI
