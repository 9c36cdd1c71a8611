#pragma once
#include <functional>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

namespace eng {

class AudioClip;
class AudioMixerGroup;
class AudioSource;

// A broadcast asking for a sound. Without a listener (a SoundManager in a loaded scene)
// nothing plays.
class SoundEvent {
public:
    using Listener = std::function<void(AudioClip*, AudioMixerGroup*, float volume, float pitch)>;
    static int Register(Listener listener);
    static void Unregister(int id);
    static void Trigger(AudioClip* clip, AudioMixerGroup* group, float volume, float pitch);
    static size_t listenerCount();
};

// Listens for sound events and plays them on a pool of child sources. A negative pitch plays
// the clip backward from its last sample. When every source is busy another is made, up to
// m_MaxSources; past that the sound is dropped.
class SoundManager : public Component {
public:
    int m_PoolSize = 8;
    int m_MaxSources = 32;

    template <class V>
    void Fields(V& v) {
        v("m_PoolSize", m_PoolSize);
        v("m_MaxSources", m_MaxSources);
    }
    bool takesFrameHooks() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    // Returns the source used, or null when the sound was dropped.
    AudioSource* PlaySound(AudioClip* clip, AudioMixerGroup* group, float volume, float pitch);
    const std::vector<Ref<AudioSource>>& sources() const { return m_Sources; }
    int dropped() const { return m_Dropped; }

private:
    std::vector<Ref<AudioSource>> m_Sources;
    int m_ListenerId = 0;
    int m_Dropped = 0;
};

} // namespace eng
