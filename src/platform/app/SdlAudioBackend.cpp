/*
 * Plays clips through SDL_mixer: Play asks Get for a chunk of the clip at the wanted pitch, may
 * wrap it in a view that starts later, and starts it on a free channel. Open has to succeed first,
 * or Play returns at once. Views borrow the samples of cached chunks, and resampled chunks those
 * of their Sound's data vector, so cache entries stay until the destructor.
 */
#include "platform/app/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioClip.h"
#include "platform/base/Log.h"

namespace eng {

SdlAudioBackend::~SdlAudioBackend() {
    if (!m_Open) return;
    Mix_HaltChannel(-1);
    // A view does not own its samples, so freeing it leaves the cached chunk's buffer for the loop
    // below.
    for (Mix_Chunk* v : m_Views) Mix_FreeChunk(v);
    for (auto& [k, s] : m_Sounds)
        if (s->chunk) Mix_FreeChunk(s->chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio: ") + SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = std::string("no audio device: ") + Mix_GetError();
        // Undoes the subsystem start here, because the destructor does nothing while m_Open is
        // false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(32);
    // The device may run at another rate or channel count than requested. Decoded chunks have this
    // real format, so frame sizes are worked out from it.
    Mix_QuerySpec(&m_Frequency, &m_Format, &m_Channels);
    m_Open = true;
    return true;
}

SdlAudioBackend::Sound* SdlAudioBackend::Get(const std::string& path, float pitch) {
    // Pitches are kept in steps of 1/20 so that a sweep does not make a copy per frame.
    const int step = static_cast<int>(std::lround(pitch * 20.0f));
    auto key = std::make_pair(path, step);
    if (auto it = m_Sounds.find(key); it != m_Sounds.end()) return it->second.get();
    auto sound = std::make_unique<Sound>();
    // Step 20 is pitch 1, the decoded file itself; 1.02 also rounds to it. A failed load is cached
    // with a null chunk, so it is tried and logged once.
    if (step == 20) {
        sound->chunk = Mix_LoadWAV(path.c_str());
        if (!sound->chunk) Log::Warning("Audio: cannot decode \"" + path + "\": " + Mix_GetError());
    } else if (Sound* base = Get(path, 1.0f); base && base->chunk) {
        // Resample frame by frame (nearest), backwards for a negative pitch.
        const int bytesPerSample = SDL_AUDIO_BITSIZE(m_Format) / 8;
        const size_t frame = static_cast<size_t>(bytesPerSample * m_Channels);
        const size_t frames = base->chunk->alen / frame;
        const double rate = std::abs(step / 20.0);
        // At pitch 1.5, 3000 frames become 2000 and output frame 10 reads frame 15; at -1.5 it
        // reads 15 frames before the last.
        const size_t outFrames = rate > 0 ? static_cast<size_t>(static_cast<double>(frames) / rate) : 0;
        sound->data.resize(outFrames * frame);
        for (size_t i = 0; i < outFrames; ++i) {
            size_t src = std::min(frames - 1, static_cast<size_t>(static_cast<double>(i) * rate));
            if (step < 0) src = frames - 1 - src;
            std::memcpy(&sound->data[i * frame], base->chunk->abuf + src * frame, frame);
        }
        // The chunk points into sound->data, which must not be resized afterwards.
        if (!sound->data.empty()) sound->chunk = Mix_QuickLoad_RAW(sound->data.data(), static_cast<Uint32>(sound->data.size()));
    }
    Sound* raw = sound.get();
    m_Sounds[key] = std::move(sound);
    return raw;
}

void SdlAudioBackend::Play(AudioSource& source, const AudioPlayRecord& r) {
    if (!m_Open) return;
    AudioClip* clip = source.clip();
    if (!clip || clip->resolvedPath().empty()) return;
    if (std::abs(r.pitch) < 0.05f) return; // a stopped tape makes no sound
    Sound* s = Get(clip->resolvedPath(), r.pitch);
    if (!s || !s->chunk) return;
    Mix_Chunk* chunk = s->chunk;
    // Runs before the new view is made, since a view that is not yet playing would count as idle.
    FreeIdleViews();
    if (r.startSample > 0 && clip->frequency() > 0) {
        const int bytesPerSample = SDL_AUDIO_BITSIZE(m_Format) / 8;
        const Uint32 frame = static_cast<Uint32>(bytesPerSample * m_Channels);
        const double seconds = static_cast<double>(r.startSample) / clip->frequency();
        // The cast comes before the multiplication to keep the offset on a frame boundary. Half a
        // second at 44100 Hz with 4-byte frames is 22050 * 4 = 88200 bytes.
        const Uint32 offset = std::min<Uint32>(chunk->alen, static_cast<Uint32>(seconds * m_Frequency) * frame);
        Mix_Chunk* view = Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
        if (view) {
            m_Views.push_back(view);
            chunk = view;
        }
    }
    if (!r.oneShot) Stop(source);
    const int channel = Mix_PlayChannel(-1, chunk, r.loop ? -1 : 0);
    if (channel < 0) return;
    // Volume belongs to the channel and outlasts a sound, so it is set for each play.
    Mix_Volume(channel, static_cast<int>(std::clamp(r.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (!r.oneShot) m_Playing[source.handle().Packed()] = channel;
}

void SdlAudioBackend::FreeIdleViews() {
    for (size_t i = 0; i < m_Views.size();) {
        bool busy = false;
        // Passing -1 only asks for the channel count. Mix_GetChunk can still name a finished
        // chunk, hence the Mix_Playing test.
        for (int c = 0; c < Mix_AllocateChannels(-1) && !busy; ++c) busy = Mix_Playing(c) && Mix_GetChunk(c) == m_Views[i];
        if (busy) {
            ++i;
            continue;
        }
        Mix_FreeChunk(m_Views[i]);
        m_Views.erase(m_Views.begin() + static_cast<long>(i));
    }
}

void SdlAudioBackend::Stop(AudioSource& source) {
    auto it = m_Playing.find(source.handle().Packed());
    if (it == m_Playing.end()) return;
    if (m_Open) Mix_HaltChannel(it->second);
    m_Playing.erase(it);
}

} // namespace eng
