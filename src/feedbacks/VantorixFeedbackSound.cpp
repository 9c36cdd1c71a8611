/*
 * Picks a clip, rolls its volume and pitch, and plays it by one of four methods.
 * CustomInitialization prepares the sources that the cached and pooled methods reuse; on-demand
 * playback makes a temporary object for each play. PlaySound settles volume, pitch and start
 * position, then hands them to PlayAudioSource or to the sound event. _tempAudioSource links
 * playing to stopping, since it is the one source CustomStopFeedback acts on. A separate test path
 * uses its own source and ignores the sound setting.
 */
#include "feedbacks/VantorixFeedbackSound.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/PlayerData.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/feedback/SoundEvent.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Feedbacks {

ENG_REGISTER_TYPE(VantorixFeedbackSound, "VantorixFeedbackSound", "Vantorix.Feedbacks.VantorixFeedbackSound");

using Vantorix::Data::Local::PlayerData;

// Answers yes when the player data is missing, so sounds still work before a save is loaded.
bool VantorixFeedbackSound::SoundOn() {
    PlayerData* pd = PlayerData::Instance();
    return !pd || !pd->m_Data || pd->m_Data->m_Settings.m_IsSoundOn;
}

// Setting both ends to the same value leaves the random roll no spread. Feedbacks of other types
// are skipped, and the new pitch stays until it is changed again.
void VantorixFeedbackSound::SetPitch(eng::FeedbackPlayer& player, float pitch) {
    for (eng::Feedback* f : player.feedbacks())
        if (auto* s = dynamic_cast<VantorixFeedbackSound*>(f)) s->MinPitch = s->MaxPitch = pitch;
}

void VantorixFeedbackSound::CustomInitialization(eng::GameObject* owner) {
    if (!owner) owner = gameObject();
    if (PlayMethod == PlayMethods::Cached && !_cachedAudioSource)
        _cachedAudioSource = CreateAudioSource(owner, "CachedFeedbackAudioSource");
    if (PlayMethod == PlayMethods::Pool) {
        // A second initialisation keeps the sources it made before.
        std::erase_if(_pool, [](const eng::Ref<eng::AudioSource>& s) { return !s; });
        // Dead entries were dropped first, so the loop only fills the gap: with a size of 10 and 7
        // live sources it adds 3. The clamp turns -5 into 0 and 1000 into 256. Lowering PoolSize
        // later removes nothing.
        const int size = std::clamp(PoolSize, 0, 256);
        for (int i = static_cast<int>(_pool.size()); i < size; ++i)
            _pool.emplace_back(CreateAudioSource(owner, "PooledAudioSource" + std::to_string(i)));
    }
}

eng::AudioSource* VantorixFeedbackSound::CreateAudioSource(eng::GameObject* _owner, const std::string& _audioSourceName) {
    eng::AudioSource* src = eng::CreateAudioSource(_owner, _audioSourceName);
    // The cached method does not set _tempAudioSource when it plays, so this assignment is what
    // lets a stop reach the cached source.
    _tempAudioSource = src;
    return src;
}

void VantorixFeedbackSound::CustomPlayFeedback(const glm::vec3& position, float intensity) {
    if (!SoundOn() || !Active) return;
    // A fixed clip wins over the random list. If the list's pick is an empty slot, this play is
    // silent and no other slot is tried.
    eng::AudioClip* clip = Sfx.get();
    if (!clip) {
        if (RandomSfx.empty()) return;
        // Relies on Range leaving out its upper bound, otherwise the index could run past the end
        // of the list.
        clip = RandomSfx[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(RandomSfx.size())))].get();
        _randomClip = clip;
        if (!clip) return;
    }
    _duration = clip->length();
    PlaySound(clip, position, Timing.ConstantIntensity ? 1.0f : intensity);
}

void VantorixFeedbackSound::PlaySound(eng::AudioClip* _sfx, const glm::vec3& _position, float intensity) {
    float volume = eng::Random::Range(MinVolume, MaxVolume);
    float pitch = eng::Random::Range(MinPitch, MaxPitch);
    int start = 0;
    // Backwards playback needs a negative pitch and a start on the last sample. A clip of 44100
    // samples starts at 44099, and max keeps an empty clip at 0.
    if (!NormalPlayDirection()) {
        start = std::max(0, _sfx->samples() - 1);
        pitch = -pitch;
    }
    if (!Timing.ConstantIntensity) volume *= intensity;
    // A NaN or infinite volume, for instance from a broken intensity, becomes silence.
    if (!std::isfinite(volume)) volume = 0.0f;
    switch (PlayMethod) {
    case PlayMethods::Event: eng::SoundEvent::Trigger(_sfx, SfxAudioMixerGroup.get(), volume, pitch); break;
    case PlayMethods::OnDemand: {
        eng::GameObject* go = eng::GameObject::Create("TempAudio");
        go->transform()->position(_position);
        eng::AudioSource* src = go->AddComponent<eng::AudioSource>();
        // Keeps the source from starting by itself before PlayAudioSource has set it up.
        src->m_PlayOnEnable = false;
        _tempAudioSource = src;
        PlayAudioSource(src, _sfx, volume, pitch, start, SfxAudioMixerGroup.get());
        eng::Object::Destroy(go, _sfx->length());
        break;
    }
    case PlayMethods::Cached:
        if (eng::AudioSource* src = _cachedAudioSource.get()) PlayAudioSource(src, _sfx, volume, pitch, start, SfxAudioMixerGroup.get());
        break;
    case PlayMethods::Pool: {
        // When no source is idle the result is null: nothing plays, and a later stop finds no
        // source either.
        eng::AudioSource* src = GetAudioSourceFromPool();
        _tempAudioSource = src;
        if (src) PlayAudioSource(src, _sfx, volume, pitch, start, SfxAudioMixerGroup.get());
        break;
    }
    }
}

void VantorixFeedbackSound::PlayAudioSource(eng::AudioSource* _audioSource, eng::AudioClip* _sfx, float _volume, float _pitch,
                                            int timeSamples, eng::AudioMixerGroup* audioMixerGroup) {
    if (!_audioSource) return;
    _audioSource->clip(_sfx);
    // Set after the clip, because the position counts samples within the clip now assigned.
    _audioSource->timeSamples(timeSamples);
    _audioSource->volume(_volume);
    _audioSource->pitch(_pitch);
    _audioSource->loop(false);
    // Without a group the source keeps its current one, which on a reused source may come from an
    // earlier play.
    if (audioMixerGroup) _audioSource->outputAudioMixerGroup(audioMixerGroup);
    _audioSource->Play();
}

eng::AudioSource* VantorixFeedbackSound::GetAudioSourceFromPool() const { return eng::FirstIdleSource(_pool); }

void VantorixFeedbackSound::CustomStopFeedback(const glm::vec3&, float) {
    if (!SoundOn() || !Active) return;
    // Only the most recently recorded source stops; earlier pooled or temporary sounds play on.
    if (eng::AudioSource* src = _tempAudioSource.get()) src->Stop();
}

float VantorixFeedbackSound::GetDuration() const {
    if (const eng::AudioClip* c = Sfx.get()) return c->length();
    float longest = 0.0f;
    for (const auto& r : RandomSfx)
        if (const eng::AudioClip* c = r.get()) longest = std::max(longest, c->length());
    return longest;
}

void VantorixFeedbackSound::TestPlaySound() {
    eng::AudioClip* clip = Sfx.get();
    // Here a filled random list takes precedence over Sfx, while a normal play asks Sfx first.
    if (!RandomSfx.empty()) clip = RandomSfx[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(RandomSfx.size())))].get();
    if (!clip) {
        eng::Log::Error(Label + " on " + gameObject()->name() + " can't play in editor mode, you haven't set its Sfx.");
        return;
    }
    eng::GameObject* go = eng::GameObject::Create("EditorTestAS_WillAutoDestroy");
    go->transform()->position(transform()->position());
    eng::AudioSource* src = go->AddComponent<eng::AudioSource>();
    src->m_PlayOnEnable = false;
    _editorSource = src;
    PlayAudioSource(src, clip, eng::Random::Range(MinVolume, MaxVolume), eng::Random::Range(MinPitch, MaxPitch), 0, nullptr);
    // Rounds the wait down to whole milliseconds: 1.2345 seconds becomes 1.234.
    StartRoutine(DoDestroyEditorSource(std::floor(clip->length() * 1000.0f) / 1000.0f));
}

// Waits in real time, so the test object is removed even while game time is paused. The Ref is
// checked afterwards because the source may already be gone.
eng::Routine VantorixFeedbackSound::DoDestroyEditorSource(float seconds) {
    co_await eng::WaitForSecondsRealtime(seconds);
    if (eng::AudioSource* src = _editorSource.get()) eng::Object::Destroy(src->gameObject());
}

// Only silences the test source; its object stays until DoDestroyEditorSource removes it.
void VantorixFeedbackSound::TestStopSound() {
    if (eng::AudioSource* src = _editorSource.get()) src->Stop();
}

} // namespace Vantorix::Feedbacks
