// Writes the generated sounds as mono 16-bit WAV files.
// Usage: gen-sounds [OUT_DIR]   (default: the source tree's assets/sounds)
#include "SoundBank.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

bool Write(const std::filesystem::path& path, const Synth::Buffer& samples) {
    SF_INFO info{};
    info.samplerate = Synth::kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "gen-sounds: cannot write %s: %s\n", path.string().c_str(), sf_strerror(nullptr));
        return false;
    }
    // Rounded to 16 bits here rather than by libsndfile, so the files do not depend on its version.
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    }
    sf_count_t written = sf_writef_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    sf_close(file);
    return written == static_cast<sf_count_t>(pcm.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(PARING_SOUNDS_DIR);
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    int failures = 0;
    for (const auto& sound : SoundBank::All()) {
        auto path = out / sound.file;
        if (!Write(path, sound.samples)) {
            ++failures;
            continue;
        }
        std::printf("%-20s %5.2f s %7llu bytes%s\n", sound.file.c_str(),
                    static_cast<double>(sound.samples.size()) / Synth::kRate,
                    static_cast<unsigned long long>(std::filesystem::file_size(path)), sound.loop ? "  loop" : "");
    }
    return failures == 0 ? 0 : 1;
}
