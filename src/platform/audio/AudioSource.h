#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/LiveList.h"

namespace eng {

class AudioSource;
class GameObject;

// What would play: kept for every play whatever the backend, so headless runs and tests can
// check the game's sound.
struct AudioPlayRecord {
    std::string clip, source, group;
    float volume = 1.0f; // source volume × group chain × listener
    float pitch = 1.0f;
    int startSample = 0;
    bool loop = false;
    bool oneShot = false;
    double time = 0.0; // unscaled time of the play
};

// The device side. The window backend plays through the sound library; the default backend
// is silent.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(AudioSource&, const AudioPlayRecord&) {}
    virtual void Stop(AudioSource&) {}
};

class Audio {
public:
    static void SetBackend(std::unique_ptr<AudioBackend> backend); // null: silent
    static AudioBackend& backend();
    // The latest plays, oldest first: at most about kPlayRecordsKept, so that a long session does
    // not grow it without end. playCount() counts every play since the last reset or clear.
    static constexpr size_t kPlayRecordsKept = 1024;
    static const std::vector<AudioPlayRecord>& played();
    static uint64_t playCount();
    static void ClearPlayed();
    // Global volume and pause of what the player hears.
    static float listenerVolume();
    static void listenerVolume(float v);
    static bool paused();
    static void paused(bool p);
    static void Reset();
};

// Plays a clip. Playback runs on the unscaled clock; a negative pitch plays backward and a
// backward play that reaches the start ends (or loops to the end).
class AudioSource : public Component, public LiveList<AudioSource> {
public:
    Ref<AudioClip> m_Clip;
    Ref<AudioMixerGroup> m_OutputAudioMixerGroup;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_PlayOnEnable = true;
    bool m_Mute = false;

    template <class V>
    void Fields(V& v) {
        v("m_Clip", m_Clip);
        v("m_OutputAudioMixerGroup", m_OutputAudioMixerGroup);
        v("m_Volume", m_Volume);
        v("m_Pitch", m_Pitch);
        v("m_Loop", m_Loop);
        v("m_PlayOnEnable", m_PlayOnEnable);
        v("m_Mute", m_Mute);
    }
    bool takesFrameHooks() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    AudioClip* clip() const { return m_Clip.get(); }
    void clip(AudioClip* c);
    AudioMixerGroup* outputAudioMixerGroup() const { return m_OutputAudioMixerGroup.get(); }
    void outputAudioMixerGroup(AudioMixerGroup* g) { m_OutputAudioMixerGroup = g; }
    float volume() const { return m_Volume; }
    void volume(float v); // clamped to 0..1
    float pitch() const { return m_Pitch; }
    void pitch(float p);
    bool loop() const { return m_Loop; }
    void loop(bool l) { m_Loop = l; }
    bool playOnEnable() const { return m_PlayOnEnable; }
    void playOnEnable(bool p) { m_PlayOnEnable = p; }

    // The play position in samples; set it before Play to start elsewhere. Clamped to the clip.
    int timeSamples() const;
    void timeSamples(int s);
    float time() const;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays the clip once over whatever this source plays, leaving its clip alone.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    bool isPlaying() const;

private:
    double Position() const; // samples, may run past the clip before it is noticed
    void Rebase();
    bool m_Playing = false;
    bool m_Paused = false;
    bool m_PositionSet = false;
    double m_StartSample = 0.0;
    double m_StartTime = 0.0;
    std::vector<double> m_OneShotEnds;
};

// Small helpers for pools of sources.
// A child object named `name` at the owner's position holding a source that does not play
// when enabled.
AudioSource* CreateAudioSource(GameObject* owner, const std::string& name);
// The first source that is present and not playing, in list order; null when all are busy.
AudioSource* FirstIdleSource(const std::vector<Ref<AudioSource>>& sources);

} // namespace eng
