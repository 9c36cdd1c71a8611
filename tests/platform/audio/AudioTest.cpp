/*
 * Checks reading WAV files, playing them through sources and mixer groups, pooling, and sounds
 * triggered by event. No sound is listened to: tests read the record of plays that Audio keeps,
 * and the position and playing state that sources advance as frames pass. That record is shared by
 * the whole program, so the fixture resets it around each test. Clips for the playback tests are
 * made in memory, while the reading tests write small files with Wav or open the shipped ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/assets/Resources.h"
#include "platform/audio/AudioSource.h"
#include "platform/feedback/SoundEvent.h"
#include "platform/scene/GameObject.h"
#include "support/TestRuntime.h"

using namespace eng;

namespace {

// A WAV file of silence: `format` 1 is PCM, 3 is float.
std::string Wav(int channels, int rate, int bits, int samples, int format = 1, int declaredSamples = -1) {
    const int block = channels * bits / 8;
    // A declaredSamples of 0 or more makes the header claim a different length than what follows.
    // The Truncated row declares 5000 samples, 10000 bytes, but only 100 samples, 200 bytes, are
    // written.
    const uint32_t dataSize = static_cast<uint32_t>((declaredSamples < 0 ? samples : declaredSamples) * block);
    std::string s = "RIFF";
    // Copies the number's bytes as they lie in memory, which is the order WAV expects only on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); };
    u32(36 + dataSize);
    s += "WAVE";
    s += "LIST"; // an extra chunk before the format, as some tools write
    u32(3);
    s += "abc";
    s += '\0'; // pad byte of the odd-sized chunk
    s += "fmt ";
    u32(16);
    u16(static_cast<uint16_t>(format));
    u16(static_cast<uint16_t>(channels));
    u32(rate);
    u32(rate * block);
    u16(static_cast<uint16_t>(block));
    u16(static_cast<uint16_t>(bits));
    s += "data";
    u32(dataSize);
    s.append(static_cast<size_t>(samples * block), '\0');
    return s;
}

struct AudioFixture : ::testing::Test {
    testing_support::TestRuntime t{"audio"};
    // Reset on both sides, so plays from another test can't be counted here and none of these leak
    // out.
    void SetUp() override { Audio::Reset(); }
    void TearDown() override { Audio::Reset(); }
    void File(const std::string& rel, const std::string& bytes) {
        // An output stream does not create missing folders, and without them the file would
        // silently not be written.
        std::filesystem::create_directories(std::filesystem::path(t.assets() + "/" + rel).parent_path());
        std::ofstream(t.assets() + "/" + rel, std::ios::binary) << bytes;
    }
    // At the default rate of 1000 a sample is a millisecond, so positions in the tests read as
    // time: 0.5 s is 500 samples.
    AudioClip* Clip(const std::string& name, float seconds, int rate = 1000) {
        return AudioClip::Create(name, static_cast<int>(seconds * rate), 1, rate);
    }
};

} // namespace

TEST_F(AudioFixture, ClipsReadTheirRealLengthFromWavFiles) {
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        int samples, channels, rate;
    };
    // The expected lengths follow the data that is really there, so Truncated counts 100 samples
    // and not the declared 5000. Format 2 and plain text are refused.
    const Case cases[] = {
        {"Pcm", Wav(1, 22050, 16, 2205), true, 2205, 1, 22050},
        {"Float", Wav(2, 48000, 32, 4800, 3), true, 4800, 2, 48000},
        {"Truncated", Wav(1, 8000, 16, 100, 1, 5000), true, 100, 1, 8000},
        {"Compressed", Wav(1, 8000, 16, 100, 2), false, 0, 0, 0},
        {"Text", "this is not a sound", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        File(std::string("sfx/") + c.name + ".wav", c.bytes);
        t.Write(std::string("Resources/Audio/") + c.name + ".asset.json",
                std::string(R"({"type": "AudioClip", "fields": {"m_File": "sfx/)") + c.name + R"(.wav"}})");
    }
    for (const Case& c : cases) {
        t.warnings.clear();
        // A bad file still yields a clip object, not null; loaded() tells the two apart, and the
        // length stays 0.
        auto* clip = Resources::Load<AudioClip>(std::string("Audio/") + c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_EQ(clip->loaded(), c.ok) << c.name;
        // A bad file is one warning that names it; a good one is none.
        ASSERT_EQ(t.warnings.size(), c.ok ? 0u : 1u) << c.name;
        if (!c.ok) {
            EXPECT_NE(t.warnings[0].find(std::string(c.name) + ".wav"), std::string::npos) << t.warnings[0];
        }
        EXPECT_EQ(clip->samples(), c.samples) << c.name;
        if (c.ok) {
            EXPECT_EQ(clip->channels(), c.channels) << c.name;
            EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.samples) / c.rate) << c.name;
        } else {
            EXPECT_EQ(clip->length(), 0.0f);
        }
    }
    t.warnings.clear();
    auto* missing = AudioClip::LoadWav(t.assets() + "/sfx/none.wav");
    EXPECT_FALSE(missing->loaded());
    EXPECT_EQ(missing->length(), 0.0f);
    ASSERT_EQ(t.warnings.size(), 1u);
    EXPECT_NE(t.warnings[0].find("none.wav"), std::string::npos);
    t.Write("Resources/Audio/Unset.asset.json", R"({"type": "AudioClip", "fields": {}})");
    t.warnings.clear();
    EXPECT_FALSE(Resources::Load<AudioClip>("Audio/Unset")->loaded());
    ASSERT_EQ(t.warnings.size(), 1u);
    // There is no file name to report here, so the warning has to name the asset instead.
    EXPECT_NE(t.warnings[0].find("'Unset'"), std::string::npos) << t.warnings[0];

    // A silent clip plays nothing audible and never counts as playing, so pools pass it over.
    auto* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    src->clip(missing);
    src->Play();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(FirstIdleSource({Ref<AudioSource>(src)}), src);
}

TEST_F(AudioFixture, TheShippedClipsAreShortAndReadable) {
    // Counted because an empty folder would otherwise pass without a single check.
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(GAME_ASSETS_DIR) + "/audio")) {
        const std::string name = entry.path().filename().string();
        AudioClip* c = AudioClip::LoadWav(entry.path().string());
        EXPECT_TRUE(c->loaded()) << name;
        EXPECT_EQ(c->channels(), 1) << name;
        EXPECT_GT(c->length(), 0.03f) << name;
        // Effects stay under half a second; the level-complete fanfare is the one longer cue.
        EXPECT_LT(c->length(), name == "fanfare.wav" ? 1.5f : 0.5f) << name;
        ++count;
    }
    EXPECT_GE(count, 15);
}

TEST_F(AudioFixture, SourcesPlayForTheClipLengthForwardOrBackward) {
    auto* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    auto* master = Resources::CreateInstance<AudioMixerGroup>("Master");
    auto* sfx = Resources::CreateInstance<AudioMixerGroup>("Sfx");
    sfx->m_Parent = master;
    master->m_Volume = 0.5f;
    sfx->m_Volume = 0.8f;
    src->outputAudioMixerGroup(sfx);
    src->clip(Clip("Whoosh", 0.5f));
    src->volume(0.5f);
    src->Play();
    ASSERT_EQ(Audio::played().size(), 1u);
    EXPECT_EQ(Audio::played()[0].clip, "Whoosh");
    EXPECT_EQ(Audio::played()[0].group, "Sfx");
    // Volumes multiply from the source up through the parent group: 0.5 * 0.8 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(Audio::played()[0].volume, 0.5f * 0.8f * 0.5f);
    t.Frames(24, 0.02f); // 0.48 s
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->timeSamples(), 480, 1);
    // 26 frames make 0.52 s, just past the end of the 0.5 s clip.
    t.Frames(2, 0.02f);
    EXPECT_FALSE(src->isPlaying());

    // Backward from the last sample: the position falls and the play ends at the start.
    src->pitch(-1.0f);
    // Playing backward from sample 0 would leave nothing to play, so the position goes to the last
    // sample, 499, first. Ten frames of 0.02 s take 200 samples off, which gives 299; 26 frames
    // would take 520 and so reach the start.
    src->timeSamples(src->clip()->samples() - 1);
    src->Play();
    EXPECT_EQ(Audio::played().back().startSample, 499);
    EXPECT_EQ(Audio::played().back().pitch, -1.0f);
    t.Frames(10, 0.02f);
    EXPECT_NEAR(src->timeSamples(), 299, 1);
    t.Frames(16, 0.02f);
    EXPECT_FALSE(src->isPlaying());

    src->pitch(2.0f);
    src->loop(true);
    src->Play();
    // At pitch 2 the clip lasts 0.25 s, so this second covers about four rounds.
    t.Frames(50, 0.02f);
    EXPECT_TRUE(src->isPlaying()) << "a loop never ends by itself";
    src->Stop();
    EXPECT_FALSE(src->isPlaying());

    src->gameObject()->SetActive(false);
    src->Play();
    // The warnings are not cleared in this test, so the count of one also shows that the plays
    // before it raised none.
    EXPECT_EQ(t.warnings.size(), 1u) << "an inactive source says why it stays silent";
}

TEST_F(AudioFixture, ABusyPooledSourceIsSkipped) {
    GameObject* owner = GameObject::Create("Feedbacks");
    std::vector<Ref<AudioSource>> pool;
    for (int i = 0; i < 2; ++i) pool.emplace_back(CreateAudioSource(owner, "PooledAudioSource" + std::to_string(i)));
    EXPECT_EQ(pool[1]->transform()->parent(), owner->transform());
    // Two seconds outlast the loop below, so a source that has started stays busy through it.
    AudioClip* longClip = Clip("Fanfare", 2.0f);

    std::vector<std::string> used;
    for (int i = 0; i < 3; ++i) {
        // Sources are tried in pool order, and a null result means all are busy. The third request
        // meets that case and is noted as dropped.
        AudioSource* s = FirstIdleSource(pool);
        used.push_back(s ? s->name() : "dropped");
        if (!s) continue;
        s->clip(longClip);
        s->Play();
        t.Frames(1);
    }
    EXPECT_EQ(used, (std::vector<std::string>{"PooledAudioSource0", "PooledAudioSource1", "dropped"}));
    t.Frames(120); // the first has finished
    EXPECT_EQ(FirstIdleSource(pool), pool[0].get());
    // The destroyed source keeps its slot in the pool, so the search has to step over a reference
    // whose object is gone.
    Object::Destroy(pool[0].get()->gameObject());
    t.Frames(1);
    EXPECT_EQ(FirstIdleSource(pool), pool[1].get()) << "a destroyed source is passed over";
}

TEST_F(AudioFixture, TheRecordOfPlaysKeepsTheLatestAndCountsThemAll) {
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    AudioClip* a = Clip("A", 0.01f);
    AudioClip* b = Clip("B", 0.01f);
    Audio::ClearPlayed();
    // More than twice the number kept, so the record must have been trimmed on the way. The
    // allowed range from one to two times that number leaves room for trimming in batches rather
    // than on each play.
    const size_t plays = 5 * Audio::kPlayRecordsKept + 3;
    // Only the last play uses clip B, so finding B at the end proves that trimming removes old
    // entries, not new ones.
    for (size_t i = 0; i < plays; ++i) source->PlayOneShot(i + 1 == plays ? b : a);
    EXPECT_EQ(Audio::playCount(), plays);
    EXPECT_LE(Audio::played().size(), 2 * Audio::kPlayRecordsKept) << "a long session does not grow it without end";
    EXPECT_GE(Audio::played().size(), Audio::kPlayRecordsKept);
    EXPECT_EQ(Audio::played().back().clip, "B") << "the latest play is kept";
    Audio::ClearPlayed();
    EXPECT_EQ(Audio::playCount(), 0u);
}

TEST_F(AudioFixture, SoundEventsPlayThroughTheListener) {
    AudioClip* clip = Clip("Coin", 0.3f);
    SoundEvent::Trigger(clip, nullptr, 1.0f, 1.0f);
    EXPECT_TRUE(Audio::played().empty()) << "nobody listens yet";

    GameObject* go = GameObject::Create("Sound");
    // Inactive while the manager is added, so that it builds its pool on activation with the sizes
    // set here and not with its defaults.
    go->SetActive(false);
    auto* manager = go->AddComponent<SoundManager>();
    manager->m_PoolSize = 1;
    manager->m_MaxSources = 2;
    go->SetActive(true);
    EXPECT_EQ(manager->sources().size(), 1u);
    SoundEvent::Trigger(clip, nullptr, 0.7f, -1.0f);
    ASSERT_EQ(Audio::played().size(), 1u);
    EXPECT_EQ(Audio::played()[0].startSample, clip->samples() - 1) << "backward from the end";
    EXPECT_FLOAT_EQ(Audio::played()[0].volume, 0.7f);
    // No frame passes between these triggers, so the first sound is still playing. This one makes
    // the pool grow to its limit of two, and the next finds both busy and is dropped, leaving two
    // plays on record.
    SoundEvent::Trigger(clip, nullptr, 1.0f, 1.0f);
    SoundEvent::Trigger(clip, nullptr, 1.0f, 1.0f);
    EXPECT_EQ(Audio::played().size(), 2u);
    EXPECT_EQ(manager->dropped(), 1) << "past its source limit a sound is dropped";

    // Destroying the manager must also end its listening, or the trigger below would call into a
    // dead object.
    Object::Destroy(manager->gameObject());
    t.Frames(1);
    const size_t n = SoundEvent::listenerCount();
    SoundEvent::Trigger(clip, nullptr, 1.0f, 1.0f);
    EXPECT_EQ(Audio::played().size(), 2u);
    EXPECT_EQ(n, 0u);
}
