#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"

struct Mix_Chunk;

namespace eng {

// Plays audio sources through SDL2_mixer. Clips are decoded once; a negative pitch plays a
// reversed copy, other pitches a resampled copy, both made once per clip and pitch.
class SdlAudioBackend : public AudioBackend {
public:
    ~SdlAudioBackend() override;
    // False with a reason when no audio device can be opened (the game then stays silent).
    bool Open(std::string* error);

    void Play(AudioSource& source, const AudioPlayRecord& record) override;
    void Stop(AudioSource& source) override;

private:
    struct Sound {
        Mix_Chunk* chunk = nullptr; // owned
        std::vector<unsigned char> data; // samples of a derived copy
    };
    Sound* Get(const std::string& path, float pitch);
    void FreeIdleViews();
    bool m_Open = false;
    int m_Frequency = 44100, m_Channels = 2;
    unsigned short m_Format = 0;
    std::map<std::pair<std::string, int>, std::unique_ptr<Sound>> m_Sounds;
    std::map<uint64_t, int> m_Playing; // source handle -> mixer channel
    std::vector<Mix_Chunk*> m_Views; // start-offset views into owned chunks
};

} // namespace eng
