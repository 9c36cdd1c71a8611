/*
 * Reads the format and length of WAV files for clips and works out the volume of nested mixer
 * groups. Reload turns m_File into a full path, has ReadWavInfo walk the file's chunks and copies
 * the result into the clip; OnLoaded and LoadWav both go through it. Create fills the same fields
 * without a file. The sound data itself is not read here.
 */
#include "platform/audio/AudioClip.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/base/Log.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(eng::AudioClip, "AudioClip");
ENG_REGISTER_TYPE(eng::AudioMixerGroup, "AudioMixerGroup");

namespace eng {

namespace {
// The top byte is widened to unsigned before its shift, since 0x80 or more shifted by 24 does not
// fit an int.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
} // namespace

bool AudioClip::ReadWavInfo(const std::string& path, WavInfo& info, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot be opened";
        return false;
    }
    in.seekg(0, std::ios::end);
    const int64_t fileSize = in.tellg();
    in.seekg(0);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) || std::memcmp(head + 8, "WAVE", 4)) {
        why = "is not a RIFF/WAVE file";
        return false;
    }
    bool haveFmt = false;
    int format = 0, blockAlign = 0;
    int64_t pos = 12;
    while (pos + 8 <= fileSize) {
        unsigned char ch[8];
        in.seekg(pos);
        if (!in.read(reinterpret_cast<char*>(ch), 8)) break;
        const uint32_t size = Le32(ch + 4);
        const int64_t body = pos + 8;
        if (!std::memcmp(ch, "fmt ", 4)) {
            unsigned char f[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(f), 16)) {
                why = "has a short format chunk";
                return false;
            }
            format = Le16(f);
            info.channels = Le16(f + 2);
            info.frequency = static_cast<int>(Le32(f + 4));
            blockAlign = Le16(f + 12);
            info.bits = Le16(f + 14);
            // The 16 bytes already read leave the stream at offset 16 of the chunk, so ext + 8 is
            // offset 24, where the sub-format begins.
            if (format == 0xFFFE && size >= 40) { // extensible: the real format follows
                unsigned char ext[24];
                if (in.read(reinterpret_cast<char*>(ext), 24)) format = Le16(ext + 8);
            }
            haveFmt = true;
        } else if (!std::memcmp(ch, "data", 4)) {
            if (!haveFmt) {
                why = "has its data before its format";
                return false;
            }
            // A rate above INT32_MAX came out of the cast negative and is refused here; a zero
            // blockAlign would divide by zero below.
            if ((format != 1 && format != 3) || info.channels <= 0 || info.frequency <= 0 || blockAlign <= 0 || info.bits <= 0) {
                why = "is not PCM or float audio with a sane format";
                return false;
            }
            // A truncated file keeps what is actually there.
            const int64_t avail = std::min<int64_t>(size, fileSize - body);
            // Counted per channel: 16-bit stereo has a blockAlign of 4, so 600 bytes give 150
            // samples, and a partial last frame is dropped.
            info.samples = avail / blockAlign;
            return true;
        }
        // Chunks are padded to an even length, so a size of 5 moves on 6 bytes. The sum is 64-bit,
        // so a huge size ends the loop instead of wrapping.
        pos = body + size + (size & 1);
    }
    why = "has no data chunk";
    return false;
}

bool AudioClip::Reload() {
    namespace fs = std::filesystem;
    fs::path p(m_File);
    // With a root of /game/Resources, "Sounds/a.wav" becomes /game/Sounds/a.wav.
    if (p.is_relative() && !Resources::root().empty()) p = fs::path(Resources::root()).parent_path() / p;
    m_Resolved = p.string();
    WavInfo info;
    std::string why = "has no file name";
    if (!m_File.empty() && ReadWavInfo(m_Resolved, info, why)) {
        m_Channels = info.channels;
        m_Frequency = info.frequency;
        m_Bits = info.bits;
        m_Samples = static_cast<int>(std::min<int64_t>(info.samples, INT32_MAX));
        m_Loaded = true;
        return true;
    }
    Log::Warning("AudioClip '" + name() + "': '" + m_Resolved + "' " + why + "; the clip stays silent");
    m_Samples = 0;
    m_Loaded = false;
    return false;
}

AudioClip* AudioClip::Create(const std::string& name, int samples, int channels, int frequency) {
    auto* c = Resources::CreateInstance<AudioClip>(name);
    c->m_Samples = samples < 0 ? 0 : samples;
    c->m_Channels = channels < 1 ? 1 : channels;
    c->m_Frequency = frequency < 1 ? 1 : frequency;
    c->m_Loaded = true;
    return c;
}

AudioClip* AudioClip::LoadWav(const std::string& path, const std::string& name) {
    auto* c = Resources::CreateInstance<AudioClip>(name.empty() ? std::filesystem::path(path).stem().string() : name);
    // Made absolute so that Reload does not join it to the assets folder. The clip is returned
    // even when that read fails.
    c->m_File = std::filesystem::absolute(path).string();
    c->Reload();
    return c;
}

// Multiplies from this group upward: 0.5 under a parent of 0.8 gives 0.4. A muted group on the way
// silences the result.
float AudioMixerGroup::effectiveVolume() const {
    float v = 1.0f;
    int depth = 0;
    // The depth cap guards against a group listed as its own ancestor.
    for (const AudioMixerGroup* g = this; g && depth < 32; g = g->m_Parent.get(), ++depth) {
        if (g->m_Mute) return 0.0f;
        v *= g->m_Volume;
    }
    return v;
}

} // namespace eng
