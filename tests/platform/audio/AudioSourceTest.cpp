/*
 * Plays generated sine tones through a loopback audio device and measures the samples that come
 * out. The fixture writes a WAV file to a scratch directory and loads it as a clip; the tests play
 * it from sources on scene objects and pull the mix with Render. Rms tells how loud the mix is,
 * and Frequency which tone it holds. Playback advances as samples are rendered, so Render also
 * serves as the clock, except in the frame-paced test, where engine frames take that part.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/SceneObject.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sample rate of the device. The tones are written at 22050 Hz by default, so playing them
// involves resampling.
constexpr int kRate = 44100;

// Owns a directory for as long as the object lives. The process id and a running counter keep its
// name apart from those of other tests and of other test processes.
class ScratchDir {
public:
    ScratchDir() {
        static int counter = 0;
        path =
            fs::temp_directory_path() / ("paring-audio-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(path);
    }
    ~ScratchDir() {
        // The overload with an error code reports failure without throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path File(const std::string& name) const { return path / name; }

private:
    fs::path path;
};

// A sine tone as a 16-bit mono WAV.
fs::path WriteTone(const fs::path& file, float hz, float seconds, float amplitude = 0.5f, int rate = 22050) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(file.string().c_str(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    // The count is cut to a whole number: 0.25 s at 22050 Hz is 5512.5 and gives 5512 samples. A
    // length of 0 s gives a file without samples.
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(2.0 * std::numbers::pi * hz * i / rate);
    sf_writef_float(f, s.data(), static_cast<sf_count_t>(s.size()));
    sf_close(f);
    return file;
}

// Root mean square of the samples from the given index on, or 0 if none are left. A sine of
// amplitude 0.5 gives 0.5 / sqrt(2), about 0.354. Callers pass 1000 to leave out the first 23 ms,
// when the sound is just setting in.
float Rms(const std::vector<float>& s, size_t from = 0) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = from; i < s.size(); ++i, ++n) sum += double(s[i]) * s[i];
    return n ? static_cast<float>(std::sqrt(sum / n)) : 0.0f;
}

// From rising zero crossings; skips the resampler's first moments.
float Frequency(const std::vector<float>& s) {
    const size_t from = 1000;
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t i = from + 1; i < s.size(); ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    // A number of crossings spans one period fewer: 45 crossings over 4410 samples give 44 * 44100
    // / 4410 = 440 Hz. Silence or a single crossing gives 0, which also avoids a division by zero.
    return crossings > 1 ? static_cast<float>(crossings - 1) * kRate / static_cast<float>(last - first) : 0.0f;
}

class AudioTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(AudioDevice::OpenLoopback(kRate));
        // The play history is static, so entries from an earlier test would upset the checks on
        // its size and first entry.
        AudioSource::ClearPlayHistory();
        tone = AudioClip::Load(WriteTone(dir.File("tone.wav"), 440, 1.0f));
    }
    void TearDown() override {
        EngineFixture::TearDown();
        AudioDevice::Close();
    }
    AudioSource* Source(const std::string& name = "speaker") {
        return SceneObject::Create(name)->AddComponent<AudioSource>();
    }
    // Each call carries on where the last one stopped, so a call whose result is dropped simply
    // lets time pass.
    static std::vector<float> Render(float seconds) {
        return AudioDevice::RenderSamples(static_cast<int>(seconds * kRate));
    }

    // Members are destroyed in reverse order, so the fixture lets go of the clip before the
    // directory with its file is removed.
    ScratchDir dir;
    std::shared_ptr<AudioClip> tone;
};

TEST_F(AudioTest, PlayingAWavClipRendersItsTone) {
    ASSERT_FALSE(tone->IsEmpty());
    EXPECT_EQ(tone->Frequency(), 22050);
    EXPECT_EQ(tone->Channels(), 1);
    EXPECT_NEAR(tone->Length(), 1.0f, 1e-4f);

    AudioSource* src = Source();
    src->SetClip(tone);
    EXPECT_EQ(Rms(Render(0.1f)), 0.0f);
    EXPECT_FALSE(src->IsPlaying());

    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    auto mix = Render(0.5f);
    EXPECT_NEAR(Rms(mix, 1000), 0.5f / std::sqrt(2.0f), 0.05f);
    EXPECT_NEAR(Frequency(mix), 440.0f, 3.0f);
    EXPECT_NEAR(src->PlaybackTime(), 0.5f, 0.02f);

    ASSERT_EQ(AudioSource::PlayHistory().size(), 1u);
    EXPECT_EQ(AudioSource::PlayHistory()[0].clip, "tone");
    EXPECT_EQ(AudioSource::PlayHistory()[0].object, "speaker");
    EXPECT_FALSE(AudioSource::PlayHistory()[0].oneShot);
}

TEST_F(AudioTest, PitchScalesTheFrequency) {
    AudioSource* src = Source();
    src->SetClip(tone);
    // At pitch 2 the 1 s clip lasts only 0.5 s, so it has to loop to keep sounding. It holds 440
    // whole periods, so the seam does not disturb the frequency count.
    src->SetLoop(true);
    for (float pitch : {0.5f, 1.0f, 1.5f, 2.0f}) {
        SCOPED_TRACE(pitch);
        src->SetPitch(pitch);
        src->Play();
        EXPECT_NEAR(Frequency(Render(0.4f)), 440.0f * pitch, 440.0f * pitch * 0.01f);
    }
}

TEST_F(AudioTest, MuteVolumeStopAndPauseSilenceTheSource) {
    // The flag separates two kinds of silence: mute and volume 0 leave the voice running unheard,
    // while stop, pause and disable halt it.
    struct Case {
        const char* name;
        void (*apply)(AudioSource&);
        bool stillPlaying;
    };
    const Case cases[] = {
        {"mute", [](AudioSource& s) { s.SetMute(true); }, true},
        {"volume 0", [](AudioSource& s) { s.SetVolume(0); }, true},
        {"stop", [](AudioSource& s) { s.Stop(); }, false},
        {"pause", [](AudioSource& s) { s.Pause(); }, false},
        {"disable", [](AudioSource& s) { s.SetEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* src = Source(c.name);
        src->SetClip(tone);
        src->SetLoop(true);
        src->Play();
        ASSERT_GT(Rms(Render(0.1f)), 0.2f);
        c.apply(*src);
        Render(0.02f);  // the mixer fades gain changes over a few milliseconds
        EXPECT_LT(Rms(Render(0.2f)), 1e-4f);
        EXPECT_EQ(src->IsPlaying(), c.stillPlaying);
        // A muted source would go on looping, so each one is removed before the next round
        // measures the mix.
        SceneObject::DestroyImmediate(&src->GetSceneObject());
    }

    // Half the volume is half the amplitude; a paused source resumes where it was.
    AudioSource* src = Source();
    src->SetClip(tone);
    src->SetLoop(true);
    src->Play();
    float full = Rms(Render(0.2f), 1000);
    src->SetVolume(0.5f);
    Render(0.02f);
    EXPECT_NEAR(Rms(Render(0.2f)) / full, 0.5f, 0.02f);
    src->Pause();
    float at = src->PlaybackTime();
    Render(0.2f);
    src->UnPause();
    EXPECT_TRUE(src->IsPlaying());
    // Another 0.2 s were rendered during the pause; a position that had moved on would miss the
    // tolerance of 0.01 by far.
    EXPECT_NEAR(src->PlaybackTime(), at, 0.01f);
    EXPECT_GT(Rms(Render(0.1f)), 0.1f);
}

TEST_F(AudioTest, AClipPlaysOutOnceUnlessLooped) {
    AudioSource* once = Source("once");
    once->SetClip(tone);
    once->Play();
    // The render outlasts the 1 s clip by 0.3 s, so the last 0.1 s, 4410 samples, must be exactly
    // silent.
    auto mix = Render(1.3f);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_EQ(Rms(std::vector<float>(mix.end() - kRate / 10, mix.end())), 0.0f);

    once->SetLoop(true);
    once->Play();
    Render(1.5f);
    EXPECT_TRUE(once->IsPlaying());
    EXPECT_GT(Rms(Render(0.2f)), 0.2f);
}

TEST_F(AudioTest, OneShotsLayerOverTheMainVoiceAndStopWithIt) {
    auto blip = AudioClip::Load(WriteTone(dir.File("blip.wav"), 880, 0.2f, 0.4f));
    AudioSource* src = Source();
    src->SetClip(tone);
    src->SetLoop(true);
    src->Play();
    float main = Rms(Render(0.1f), 1000);
    src->PlayOneShot(blip, 0.5f);
    float both = Rms(Render(0.1f));
    // Tones of different frequency add by power. The main tone gives 0.5 * 0.5 / 2 = 0.125 and the
    // blip, at amplitude 0.4 * 0.5 = 0.2, gives 0.02, so the level rises by sqrt(0.145 / 0.125),
    // about 1.077.
    EXPECT_GT(both, main * 1.05f);
    Render(0.2f);  // the one-shot is over
    EXPECT_NEAR(Rms(Render(0.1f)), main, main * 0.05f);
    EXPECT_TRUE(src->IsPlaying());

    // More one-shots than voices: the oldest give way, nothing breaks.
    for (int i = 0; i < AudioSource::kMaxOneShotVoices + 3; ++i) src->PlayOneShot(blip);
    EXPECT_GT(Rms(Render(0.05f)), main);
    src->Stop();
    Render(0.02f);
    EXPECT_LT(Rms(Render(0.1f)), 1e-4f);
    EXPECT_TRUE(AudioSource::PlayHistory().back().oneShot);
}

TEST_F(AudioTest, UnreadableFilesWarnAndGiveSilentClips) {
    std::ofstream(dir.File("garbage.wav"), std::ios::binary) << "RIFF\x10\0\0\0WAVEjunkjunkjunk";
    std::ofstream(dir.File("empty.wav"), std::ios::binary);
    WriteTone(dir.File("nosamples.wav"), 440, 0.0f);
    // Four ways to have no sound: no file, a file that only begins like a WAV, one of zero bytes,
    // and a proper WAV without samples. Each must still give a clip that can be set and played
    // without effect.
    for (const char* name : {"missing.wav", "garbage.wav", "empty.wav", "nosamples.wav"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        auto clip = AudioClip::Load(dir.File(name));
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->IsEmpty());
        EXPECT_EQ(clip->Length(), 0.0f);
        EXPECT_EQ(log.Count(LogLevel::WARNING, dir.File(name).string()), 1);

        AudioSource* src = Source(name);
        src->SetClip(clip);
        src->Play();
        src->PlayOneShot(clip);
        EXPECT_FALSE(src->IsPlaying());
        EXPECT_EQ(Rms(Render(0.05f)), 0.0f);
    }
    AudioSource* none = Source("no clip");
    none->Play();
    none->PlayOneShot(nullptr);
    EXPECT_FALSE(none->IsPlaying());
}

TEST_F(AudioTest, SourcesAndClipsSurviveADeviceChange) {
    AudioSource* src = Source();
    src->SetClip(tone);
    src->SetLoop(true);
    src->SetVolume(0.5f);
    src->Play();
    ASSERT_GT(Rms(Render(0.1f)), 0.1f);
    AudioDevice::Close();
    // Closing the device ends playback but the source keeps its clip, loop and volume. After
    // reopening, Play alone brings the sound back at amplitude 0.5 * 0.5 = 0.25.
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_TRUE(AudioDevice::RenderSamples(100).empty());
    ASSERT_TRUE(AudioDevice::OpenLoopback(kRate));
    src->Play();
    EXPECT_NEAR(Rms(Render(0.2f), 1000), 0.25f / std::sqrt(2.0f), 0.03f);
}

}  // namespace

namespace {

TEST_F(AudioTest, AFramePacedDevicePlaysClipsOutAtTheEnginesPace) {
    ASSERT_TRUE(AudioDevice::OpenLoopback(kRate, AudioDevice::Pace::FRAME_PACED));
    EXPECT_TRUE(AudioDevice::RenderSamples(100).empty());  // nobody else may take its samples
    AudioSource* src = Source();
    src->SetClip(AudioClip::Load(WriteTone(dir.File("short.wav"), 440, 0.25f)));
    src->Play();
    Frames(12);  // 0.2 s
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_NEAR(src->PlaybackTime(), 0.2f, 0.02f);
    // Six more frames bring the total to 18, or 0.3 s, which is past the end of the 0.25 s clip.
    Frames(6);
    EXPECT_FALSE(src->IsPlaying());
}

}  // namespace
