/*
 * Stores a switch and one audio clip reference for each of nine pulse kinds, as a single shared
 * data asset. It holds data only and plays nothing itself.
 */
#pragma once
#include "core/SingletonDataAsset.h"
#include "platform/audio/AudioClip.h"

namespace Vantorix::Core::Settings {

// One sound per haptic pulse kind, for hearing pulses on machines without a vibration motor.
class HapticSettings : public Vantorix::Core::Utilities::SingletonDataAsset<HapticSettings> {
public:
    bool m_EditorSoundActive = false;
    eng::Ref<eng::AudioClip> m_SelectionSound, m_HeavySound, m_MediumSound, m_LightSound, m_RigidSound, m_SoftSound, m_SuccessSound,
        m_WarningSound, m_FailSound;

    // Passes each member by reference under its name, so a visitor can read or write it. A clip
    // added above is visited only once it has its own line here.
    template <class V>
    void Fields(V& v) {
        v("m_EditorSoundActive", m_EditorSoundActive);
        v("m_SelectionSound", m_SelectionSound);
        v("m_HeavySound", m_HeavySound);
        v("m_MediumSound", m_MediumSound);
        v("m_LightSound", m_LightSound);
        v("m_RigidSound", m_RigidSound);
        v("m_SoftSound", m_SoftSound);
        v("m_SuccessSound", m_SuccessSound);
        v("m_WarningSound", m_WarningSound);
        v("m_FailSound", m_FailSound);
    }
};

} // namespace Vantorix::Core::Settings
