/*
 * Passes sound requests from any caller to registered listeners, and plays them through a pool of
 * audio sources. An enabled manager registers itself as a listener; each request then takes an
 * idle source, or a new one while the pool is below its limit.
 */
#include "platform/feedback/SoundEvent.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/base/ProcessState.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(eng::SoundManager, "SoundManager");

namespace eng {

namespace {
struct Entry {
    int id;
    SoundEvent::Listener fn;
};
std::vector<Entry>& L() {
    static auto* l = new std::vector<Entry>; // never destroyed, see ObjectTable
    return *l;
}
int g_NextId = 0;
} // namespace

int SoundEvent::Register(Listener listener) {
    // Ids start at 1, which leaves 0 free to mean no listener.
    L().push_back({++g_NextId, std::move(listener)});
    return g_NextId;
}

void SoundEvent::Unregister(int id) {
    std::erase_if(L(), [id](const Entry& e) { return e.id == id; });
}

void SoundEvent::Trigger(AudioClip* clip, AudioMixerGroup* group, float volume, float pitch) {
    // Iterates over a copy so that a listener may register or unregister during the call; one
    // removed meanwhile still gets this sound.
    const auto copy = L();
    for (const Entry& e : copy)
        if (e.fn) e.fn(clip, group, volume, pitch);
}

size_t SoundEvent::listenerCount() { return L().size(); }

void SoundManager::OnEnable() {
    // Dead sources go first so that the refill below counts live ones.
    std::erase_if(m_Sources, [](const Ref<AudioSource>& s) { return !s; });
    while (static_cast<int>(m_Sources.size()) < m_PoolSize)
        m_Sources.emplace_back(CreateAudioSource(gameObject(), "SoundManagerSource" + std::to_string(m_Sources.size())));
    Ref<SoundManager> self(this);
    m_ListenerId = SoundEvent::Register([self](AudioClip* c, AudioMixerGroup* g, float v, float p) {
        if (SoundManager* m = self.get()) m->PlaySound(c, g, v, p);
    });
}

void SoundManager::OnDisable() {
    SoundEvent::Unregister(m_ListenerId);
    m_ListenerId = 0;
}

AudioSource* SoundManager::PlaySound(AudioClip* clip, AudioMixerGroup* group, float volume, float pitch) {
    if (!clip) return nullptr;
    AudioSource* src = FirstIdleSource(m_Sources);
    if (!src && static_cast<int>(m_Sources.size()) < m_MaxSources) {
        src = CreateAudioSource(gameObject(), "SoundManagerSource" + std::to_string(m_Sources.size()));
        m_Sources.emplace_back(src);
    }
    if (!src) {
        // With all sources busy and the pool at its limit, the sound is counted and skipped.
        ++m_Dropped;
        return nullptr;
    }
    src->clip(clip);
    src->outputAudioMixerGroup(group);
    src->volume(volume);
    src->pitch(pitch);
    src->loop(false);
    // A negative pitch plays backward, so it starts from the last sample: 47999 for a clip of
    // 48000.
    src->timeSamples(pitch < 0.0f ? clip->samples() - 1 : 0);
    src->Play();
    return src;
}

namespace {
// Ids keep counting, so an id kept from an earlier run never removes a new listener.
[[maybe_unused]] const bool kReset = ProcessState::Register("sound events", [] { L().clear(); });
} // namespace

} // namespace eng
