#pragma once
#include <cstdint>
#include <string>

#include "platform/assets/Asset.h"
#include "platform/base/Ref.h"

namespace eng {

// A sound read from a PCM or float WAV file. Only the format is kept here (the window
// backend streams the file itself); length and sample count are the file's real ones.
// m_File is relative to the assets folder (or absolute). A file that is missing or not a
// usable WAV gives one warning and a silent clip of length 0.
class AudioClip : public Asset {
public:
    std::string m_File;

    template <class V>
    void Fields(V& v) {
        v("m_File", m_File);
    }
    void OnLoaded() override { Reload(); }

    bool Reload();
    bool loaded() const { return m_Loaded; }
    int samples() const { return m_Samples; } // per channel
    int channels() const { return m_Channels; }
    int frequency() const { return m_Frequency; } // samples per second
    int bitsPerSample() const { return m_Bits; }
    float length() const { return m_Frequency > 0 ? static_cast<float>(m_Samples) / m_Frequency : 0.0f; }
    const std::string& resolvedPath() const { return m_Resolved; }

    struct WavInfo {
        int channels = 0, frequency = 0, bits = 0;
        int64_t samples = 0;
    };
    // Reads the header chunks; false with a reason when the file is not a usable WAV.
    static bool ReadWavInfo(const std::string& path, WavInfo& info, std::string& why);
    // A clip made in code (tests, generated sounds).
    static AudioClip* Create(const std::string& name, int samples, int channels, int frequency);
    // A clip from a file outside the resource folder.
    static AudioClip* LoadWav(const std::string& path, const std::string& name = {});

private:
    bool m_Loaded = false;
    int m_Samples = 0, m_Channels = 1, m_Frequency = 44100, m_Bits = 16;
    std::string m_Resolved;
};

// Where a source's sound goes; volumes multiply up the chain of parents.
class AudioMixerGroup : public Asset {
public:
    float m_Volume = 1.0f;
    bool m_Mute = false;
    Ref<AudioMixerGroup> m_Parent;

    template <class V>
    void Fields(V& v) {
        v("m_Volume", m_Volume);
        v("m_Mute", m_Mute);
        v("m_Parent", m_Parent);
    }
    float effectiveVolume() const;
};

} // namespace eng
