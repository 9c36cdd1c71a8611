/*
 * Tracks playback by arithmetic on the unscaled clock and logs plays whatever the backend. A
 * source stores a start sample and a start time; Position derives the current sample from them,
 * and isPlaying and timeSamples build on that, so no per-frame update is needed. Play and
 * PlayOneShot fill an AudioPlayRecord, add it to the shared AudioState and then hand it to the
 * backend. A pitch change or a pause first folds the elapsed time into the start point through
 * Rebase.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/base/BoundedRecord.h"
#include "platform/base/Log.h"
#include "platform/base/ProcessState.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

ENG_REGISTER_TYPE(eng::AudioSource, "AudioSource");

namespace eng {

namespace {
struct AudioState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<AudioBackend>();
    std::vector<AudioPlayRecord> played;
    uint64_t playCount = 0;
    float listenerVolume = 1.0f;
    bool paused = false;
};
AudioState& A() {
    static auto* s = new AudioState; // never destroyed, see ObjectTable
    return *s;
}
void Record(const AudioPlayRecord& r) {
    AudioState& a = A();
    // The list drops old entries, so the number of plays is counted apart from its size.
    PushBounded(a.played, r, Audio::kPlayRecordsKept);
    ++a.playCount;
}
} // namespace

// Null installs the silent base class, so backend() can be used without a check.
void Audio::SetBackend(std::unique_ptr<AudioBackend> b) { A().backend = b ? std::move(b) : std::make_unique<AudioBackend>(); }
AudioBackend& Audio::backend() { return *A().backend; }
const std::vector<AudioPlayRecord>& Audio::played() { return A().played; }
uint64_t Audio::playCount() { return A().playCount; }
void Audio::ClearPlayed() {
    A().played.clear();
    A().playCount = 0;
}
float Audio::listenerVolume() { return A().listenerVolume; }
// NaN is replaced first because clamp would let it through.
void Audio::listenerVolume(float v) { A().listenerVolume = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f); }
bool Audio::paused() { return A().paused; }
void Audio::paused(bool p) { A().paused = p; }
void Audio::Reset() { A() = AudioState{}; }

void AudioSource::OnEnable() {
    if (m_PlayOnEnable && clip()) Play();
}

void AudioSource::OnDisable() {
    if (m_Playing) Audio::backend().Stop(*this);
    m_Playing = m_Paused = false;
    m_OneShotEnds.clear();
}

void AudioSource::clip(AudioClip* c) {
    // Stopped before the switch, while the source still holds the old clip. Setting the same clip
    // again does not interrupt it.
    if (c != m_Clip.get()) Stop();
    m_Clip = c;
}

void AudioSource::volume(float v) { m_Volume = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f); }

void AudioSource::pitch(float p) {
    // The time played so far must count at the old pitch; without this the new pitch would apply
    // back to the start of the play.
    Rebase();
    m_Pitch = std::isnan(p) ? 1.0f : p;
}

double AudioSource::Position() const {
    if (!m_Playing || m_Paused) return m_StartSample;
    const AudioClip* c = clip();
    const double freq = c ? c->frequency() : 0.0;
    // From sample 1000, half a second at 44100 Hz and pitch 2 gives 1000 + 44100 = 45100. A
    // negative pitch counts down. Nothing is wrapped or clamped here.
    return m_StartSample + (Time::unscaledTime() - m_StartTime) * freq * m_Pitch;
}

void AudioSource::Rebase() {
    m_StartSample = Position();
    m_StartTime = Time::unscaledTime();
}

int AudioSource::timeSamples() const {
    const AudioClip* c = clip();
    const int n = c ? c->samples() : 0;
    if (n <= 0) return 0;
    double p = Position();
    // fmod keeps the sign of its first argument, so n is added and the remainder taken again: with
    // n = 100, -30 becomes 70 and 250 becomes 50.
    if (m_Loop && m_Playing) p = std::fmod(std::fmod(p, n) + n, n);
    return static_cast<int>(std::clamp(p, 0.0, static_cast<double>(n - 1)));
}

void AudioSource::timeSamples(int s) {
    const AudioClip* c = clip();
    const int n = c ? c->samples() : 0;
    m_StartSample = n > 0 ? std::clamp(s, 0, n - 1) : 0;
    m_StartTime = Time::unscaledTime();
    m_PositionSet = true;
}

float AudioSource::time() const {
    const AudioClip* c = clip();
    return c && c->frequency() > 0 ? static_cast<float>(timeSamples()) / c->frequency() : 0.0f;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource '" + name() + "': can not play while its object is inactive or it is disabled");
        return;
    }
    AudioClip* c = clip();
    if (!c) return;
    // m_Playing stays true after a clip runs out, so this can also stop a play that has already
    // ended.
    if (m_Playing) Audio::backend().Stop(*this);
    // A play starts at the beginning unless a position was set for it.
    m_StartSample = m_PositionSet ? m_StartSample : 0.0;
    m_PositionSet = false;
    m_StartTime = Time::unscaledTime();
    m_Playing = true;
    m_Paused = false;
    AudioPlayRecord r;
    r.clip = c->name();
    r.source = name();
    r.group = outputAudioMixerGroup() ? outputAudioMixerGroup()->name() : "";
    const float group = outputAudioMixerGroup() ? outputAudioMixerGroup()->effectiveVolume() : 1.0f;
    r.volume = m_Mute ? 0.0f : m_Volume * group * Audio::listenerVolume();
    r.pitch = m_Pitch;
    r.startSample = static_cast<int>(m_StartSample);
    r.loop = m_Loop;
    r.time = Time::unscaledTime();
    Record(r);
    Audio::backend().Play(*this, r);
}

void AudioSource::Stop() {
    if (m_Playing) Audio::backend().Stop(*this);
    m_Playing = m_Paused = false;
    m_StartSample = 0.0;
    m_OneShotEnds.clear();
}

void AudioSource::Pause() {
    if (!m_Playing || m_Paused) return;
    Rebase();
    m_Paused = true;
}

void AudioSource::UnPause() {
    if (!m_Paused) return;
    m_Paused = false;
    // The clock restarts from the sample Pause stored, so the time spent paused is not counted.
    m_StartTime = Time::unscaledTime();
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!c || !isActiveAndEnabled()) return;
    AudioPlayRecord r;
    r.clip = c->name();
    r.source = name();
    r.group = outputAudioMixerGroup() ? outputAudioMixerGroup()->name() : "";
    const float group = outputAudioMixerGroup() ? outputAudioMixerGroup()->effectiveVolume() : 1.0f;
    r.volume = m_Mute ? 0.0f : m_Volume * volumeScale * group * Audio::listenerVolume();
    r.pitch = m_Pitch;
    r.oneShot = true;
    r.time = Time::unscaledTime();
    Record(r);
    // 2 seconds at pitch 0.5 or -0.5 last 4. The floor keeps a pitch of 0 from dividing by zero.
    const float speed = std::max(1e-3f, std::abs(m_Pitch));
    m_OneShotEnds.push_back(Time::unscaledTime() + c->length() / speed);
    Audio::backend().Play(*this, r);
}

// Unfinished one-shots count even while the main clip is paused. An unlooped clip plays as long as
// its position lies within the samples, so it can end at either edge.
bool AudioSource::isPlaying() const {
    const double now = Time::unscaledTime();
    for (double end : m_OneShotEnds)
        if (end > now) return true;
    const AudioClip* c = clip();
    if (!m_Playing || !c) return false;
    if (m_Paused) return false;
    if (m_Loop) return c->samples() > 0;
    const double p = Position();
    return p >= 0.0 && p < c->samples();
}

AudioSource* CreateAudioSource(GameObject* owner, const std::string& name) {
    GameObject* go = GameObject::Create(name, owner ? owner->transform() : nullptr);
    if (owner) go->transform()->position(owner->transform()->position());
    auto* src = go->AddComponent<AudioSource>();
    src->m_PlayOnEnable = false;
    return src;
}

AudioSource* FirstIdleSource(const std::vector<Ref<AudioSource>>& sources) {
    for (const auto& s : sources)
        if (AudioSource* a = s.get(); a && !a->isPlaying()) return a;
    return nullptr;
}

namespace {
[[maybe_unused]] const bool kReset = ProcessState::Register("audio", &Audio::Reset);
} // namespace

} // namespace eng
