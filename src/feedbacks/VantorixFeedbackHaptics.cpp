/*
 * Plays a vibration pulse of the kind set in HapticType. A play must pass two gates, the player's
 * haptics setting and the feedback's own Active flag, before the editor sound is looked up and the
 * pulse is sent. The position and intensity handed to a play have no effect on the pulse.
 */
#include "feedbacks/VantorixFeedbackHaptics.h"

#include "core/HapticSettings.h"
#include "data/PlayerData.h"
#include "platform/base/Haptics.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Feedbacks {

ENG_REGISTER_TYPE(VantorixFeedbackHaptics, "VantorixFeedbackHaptics", "Vantorix.Feedbacks.VantorixFeedbackHaptics");

using Vantorix::Data::Local::PlayerData;

// Haptics count as on while there is no player data object or it holds no data yet; only settings
// that are present can switch them off.
bool VantorixFeedbackHaptics::HapticsOn() {
    PlayerData* pd = PlayerData::Instance();
    return !pd || !pd->m_Data || pd->m_Data->m_Settings.m_IsHapticOn;
}

void VantorixFeedbackHaptics::CustomPlayFeedback(const glm::vec3&, float) {
    if (!HapticsOn() || !Active) return;
    PlayHapticSound();
    switch (HapticType) {
    case HapticTypes::Warning: eng::Haptics::Pulse(eng::HapticType::Warning); break;
    case HapticTypes::Success: eng::Haptics::Pulse(eng::HapticType::Success); break;
    case HapticTypes::Fail: eng::Haptics::Pulse(eng::HapticType::Failure); break;
    case HapticTypes::Light: eng::Haptics::Pulse(eng::HapticType::LightImpact); break;
    case HapticTypes::Medium: eng::Haptics::Pulse(eng::HapticType::MediumImpact); break;
    case HapticTypes::Heavy: eng::Haptics::Pulse(eng::HapticType::HeavyImpact); break;
    // Selection lands here, as would a value outside the named ones.
    default: eng::Haptics::Pulse(eng::HapticType::Selection); break;
    }
}

// The sound that stands in for a pulse belongs to the editor; the running game only looks it up.
void VantorixFeedbackHaptics::PlayHapticSound() {
    using Vantorix::Core::Settings::HapticSettings;
    HapticSettings* s = HapticSettings::Instance();
    if (!s || !s->m_EditorSoundActive) return;
    [[maybe_unused]] eng::AudioClip* clip = nullptr;
    switch (HapticType) {
    case HapticTypes::Warning: clip = s->m_WarningSound.get(); break;
    case HapticTypes::Success: clip = s->m_SuccessSound.get(); break;
    case HapticTypes::Fail: clip = s->m_FailSound.get(); break;
    case HapticTypes::Light: clip = s->m_LightSound.get(); break;
    case HapticTypes::Medium: clip = s->m_MediumSound.get(); break;
    case HapticTypes::Heavy: clip = s->m_HeavySound.get(); break;
    // Selection has no sound of its own, so the clip stays null.
    default: break;
    }
}

} // namespace Vantorix::Feedbacks
