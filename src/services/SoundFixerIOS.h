#pragma once

namespace MoxaW::Services {

// Tells the audio layer an advert is playing. This platform needs nothing done; the line is kept
// for the log.
class SoundFixerIOS {
public:
    static inline bool initialized = false;
    static constexpr bool iOS = false;

    static void SetAdPlaying(bool value);
};

}  // namespace MoxaW::Services
