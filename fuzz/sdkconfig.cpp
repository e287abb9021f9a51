// Feeds arbitrary text to the publisher SDK's configuration readers: "sdk.json" and the
// "--sdk KEY=VALUE[,KEY=VALUE]" list. Whatever the text, every value stays in its range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/core/Log.h"
#include "platform/sdk/SdkConfig.h"

namespace {

constexpr FuzzCheck Check{"sdkconfig"};

void CheckRanges(const MoxaP::SdkConfig& c) {
    for (float fill : {c.interstitialFill, c.rewardedFill, c.bannerFill}) {
        Check(fill >= 0.0f && fill <= 1.0f, "fill outside 0..1");
    }
    for (float seconds : {c.latency, c.interstitialLength, c.rewardedLength, c.coreDelay, c.remoteConfigDelay}) {
        Check(std::isfinite(seconds), "a time is not finite");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MoxaP::SdkConfig fromJson;
    fromJson.ApplyJson(text, "fuzz");
    CheckRanges(fromJson);
    MoxaP::SdkConfig fromList;
    fromList.ApplyOverrides(text);
    CheckRanges(fromList);
    return 0;
}
