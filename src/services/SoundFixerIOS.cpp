/*
 * Logs the advert state it is given; the first call also sets a static flag shared by all callers.
 */
#include "services/SoundFixerIOS.h"

#include "platform/core/Log.h"

namespace MoxaW::Services {

void SoundFixerIOS::SetAdPlaying(bool value) {
    if (!initialized) {
        initialized = true;
        if (iOS) Log::Info("SoundFixer: Init");
    }
    Log::Info(std::string("SoundFixer: SetAdPlaying: ") + (value ? "True" : "False"));
}

}  // namespace MoxaW::Services
