#include "platform/audio/AudioClip.h"
#include "platform/core/Paths.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Asset {
    const char* file;
    bool loop;
};

// The generated sounds the game ships (tools/gen-sounds writes them).
const Asset kAssets[] = {
    {"saw_loop.wav", true},  {"saber_hum.wav", true}, {"chainsaw_loop.wav", true}, {"knife_default.wav", false},
    {"tray_hit.wav", false}, {"win.wav", false},      {"lose.wav", false},         {"score.wav", false},
    {"find.wav", false},     {"tap.wav", false},
};

std::vector<float> Samples(const AudioClip& clip) {
    std::vector<float> s;
    for (auto v : clip.Data()) s.push_back(v / 32768.0f);
    return s;
}

float Rms(const std::vector<float>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        float v = s[(from + i) % s.size()];
        sum += double(v) * v;
    }
    return static_cast<float>(std::sqrt(sum / count));
}

TEST(SoundAssetsTest, GeneratedSoundsAreSmallCleanAndSeamless) {
    for (const Asset& a : kAssets) {
        SCOPED_TRACE(a.file);
        auto path = Paths::AssetsFolder() / "sounds" / a.file;
        ASSERT_TRUE(std::filesystem::exists(path));
        EXPECT_LT(std::filesystem::file_size(path), 200u * 1024u);
        LogCapture log;
        auto clip = AudioClip::Load(path);
        EXPECT_EQ(log.Warnings(), 0);
        ASSERT_FALSE(clip->IsEmpty());
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->Frequency(), 22050);

        auto s = Samples(*clip);
        float peak = 0;
        double mean = 0;
        for (float v : s) {
            peak = std::max(peak, std::abs(v));
            mean += v;
        }
        mean /= s.size();
        EXPECT_GT(peak, 0.3f);   // audible
        EXPECT_LT(peak, 0.99f);  // not clipped
        EXPECT_LT(std::abs(mean), 0.01);

        if (a.loop) {
            // Across the wrap the waveform bends no more sharply than it does anywhere inside:
            // compare the second differences at the seam with the clip's own.
            const size_t n = s.size();
            auto at = [&](long i) { return s[static_cast<size_t>((i % static_cast<long>(n) + n) % n)]; };
            auto bend = [&](long i) { return std::abs(at(i + 1) - 2 * at(i) + at(i - 1)); };
            std::vector<float> bends;
            for (long i = 1; i + 1 < static_cast<long>(n); ++i) bends.push_back(bend(i));
            std::sort(bends.begin(), bends.end());
            float sharp = bends[bends.size() * 999 / 1000];
            EXPECT_LE(bend(0), sharp);
            EXPECT_LE(bend(static_cast<long>(n) - 1), sharp);
            // And the level carries on across it.
            const size_t window = 22050 / 50;
            float before = Rms(s, n - window, window);
            float after = Rms(s, 0, window);
            EXPECT_LT(std::abs(before - after), 0.5f * Rms(s, 0, n));
        } else {
            // Starts from silence without a jump, and has died away before its last sample, so
            // neither its start nor its end clicks.
            EXPECT_LT(std::abs(s[0]), 0.01f);
            EXPECT_LT(std::abs(s[1]), 0.05f);
            EXPECT_LT(std::abs(s.back()), 0.01f);
            EXPECT_LT(Rms(s, s.size() - 220, 220), 0.02f);
        }
    }
}

}  // namespace
