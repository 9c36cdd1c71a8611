#pragma once
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/feedback/Feedback.h"
#include "platform/scene/GameObject.h"

namespace Vantorix::Feedbacks {

// Plays a clip (fixed, or one picked at random) with a random volume and pitch: through the
// sound-event broadcast, one cached source, a temporary source, or a pool of sources. Silent
// while the player has sound switched off.
class VantorixFeedbackSound : public eng::Feedback {
public:
    enum class PlayMethods { Event, Cached, OnDemand, Pool };

    eng::Ref<eng::AudioClip> Sfx;
    std::vector<eng::Ref<eng::AudioClip>> RandomSfx;
    bool TestButton = false;
    bool TestStopButton = false;
    PlayMethods PlayMethod = PlayMethods::Event;
    int PoolSize = 10;
    float MinVolume = 1.0f, MaxVolume = 1.0f;
    float MinPitch = 1.0f, MaxPitch = 1.0f;
    eng::Ref<eng::AudioMixerGroup> SfxAudioMixerGroup;

    template <class V>
    void Fields(V& v) {
        eng::Feedback::Fields(v);
        v("Sfx", Sfx);
        v("RandomSfx", RandomSfx);
        v("TestButton", TestButton);
        v("TestStopButton", TestStopButton);
        v("PlayMethod", PlayMethod);
        v("PoolSize", PoolSize);
        v("MinVolume", MinVolume);
        v("MaxVolume", MaxVolume);
        v("MinPitch", MinPitch);
        v("MaxPitch", MaxPitch);
        v("SfxAudioMixerGroup", SfxAudioMixerGroup);
    }

    float FeedbackDuration() const override { return GetDuration(); }

    eng::AudioSource* cachedSource() const { return _cachedAudioSource.get(); }
    const std::vector<eng::Ref<eng::AudioSource>>& pooledSources() const { return _pool; }
    eng::AudioSource* lastSource() const { return _tempAudioSource.get(); }
    float lastDuration() const { return _duration; }

    // The editor's test buttons.
    virtual void TestPlaySound();
    virtual void TestStopSound();

    // Sets the pitch range of every sound step of `player` to one pitch.
    static void SetPitch(eng::FeedbackPlayer& player, float pitch);

    // Whether the player lets sounds play (on when there is no save data to ask).
    static bool SoundOn();

protected:
    void CustomInitialization(eng::GameObject* owner) override;
    void CustomPlayFeedback(const glm::vec3& position, float intensity) override;
    void CustomStopFeedback(const glm::vec3& position, float intensity) override;

    virtual eng::AudioSource* CreateAudioSource(eng::GameObject* _owner, const std::string& _audioSourceName);
    virtual float GetDuration() const;
    virtual void PlaySound(eng::AudioClip* _sfx, const glm::vec3& _position, float intensity);
    virtual void PlayAudioSource(eng::AudioSource* _audioSource, eng::AudioClip* _sfx, float _volume, float _pitch, int timeSamples,
                                 eng::AudioMixerGroup* audioMixerGroup);
    virtual eng::AudioSource* GetAudioSourceFromPool() const;

private:
    eng::Routine DoDestroyEditorSource(float seconds);

    eng::Ref<eng::AudioClip> _randomClip;
    eng::Ref<eng::AudioSource> _cachedAudioSource;
    std::vector<eng::Ref<eng::AudioSource>> _pool;
    float _duration = 0.0f;
    eng::Ref<eng::AudioSource> _tempAudioSource;
    eng::Ref<eng::AudioSource> _editorSource;
};

ENG_ENUM_NAMES(VantorixFeedbackSound::PlayMethods, Event, Cached, OnDemand, Pool)

} // namespace Vantorix::Feedbacks
