#pragma once
#include "platform/sdk/InterstitialPacing.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace MoxaP {

// How the local publisher SDK behaves: what share of advert requests fill, how long a load and an
// advert take, when the SDK and its remote configuration come up. Read from "sdk.json" in the
// user data folder, then overridden by "--sdk KEY=VALUE[,KEY=VALUE]". Every bad key or value is
// logged and leaves the default.
struct SdkConfig {
    static constexpr std::string_view FILE_NAME = "sdk.json";

    float interstitialFill = 1.0f;  // share of loads that find an advert, 0..1 (given in percent)
    float rewardedFill = 1.0f;
    float bannerFill = 1.0f;
    bool noFill = false;                             // no advert of any kind ever loads
    float latency = 0.5f;                            // real seconds from a request to a loaded (or unfilled) advert
    float interstitialLength = 3.0f;                 // countdown before an interstitial can be closed
    float rewardedLength = 5.0f;                     // seconds a rewarded advert must run to earn its reward
    bool autoClose = false;                          // an advert closes itself when its countdown ends
    float coreDelay = 0.05f;                         // seconds until the SDK is up; negative: never
    float remoteConfigDelay = 0.2f;                  // seconds until remote configuration arrives; negative: never
    std::string remoteConfig = "sdk/remote_config";  // asset name of the remote configuration JSON
    bool consentPrompt = true;                       // ask for consent at start while it is unanswered
    unsigned seed = 1;                               // fill draws
    // Interstitial pacing ("interstitialFirstLevel", "interstitialGap" in seconds,
    // "interstitialCap"); the remote configuration may override each.
    InterstitialPacing::Rules pacing;

    // Applies one KEY=VALUE; false (with a warning naming `where`) for an unknown key or bad value.
    bool Set(std::string_view key, std::string_view value, std::string_view where);
    // Applies a JSON object's members; a text that is not one is reported and changes nothing.
    void ApplyJson(std::string_view text, std::string_view where);
    // Applies "KEY=VALUE[,KEY=VALUE]".
    void ApplyOverrides(std::string_view list);
    // Empty when every item of an override list would be taken, else what the first bad one
    // lacks; nothing is logged.
    static std::string CheckOverrides(std::string_view list);

    // The defaults, then `file` when it exists, then `overrides`.
    static SdkConfig Load(const std::filesystem::path& file, std::string_view overrides);
};

}  // namespace MoxaP
