#pragma once
#include "platform/core/Event.h"
#include "platform/sdk/SdkConfig.h"
#include "platform/sdk/SdkValue.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace MoxaP {

class InterstitialPacing;
class SdkOverlay;

// The local publisher SDK: adverts shown as full-screen overlays with configurable fill, latency
// and length, a banner strip, analytics events appended to a file, remote configuration read from
// an asset after a delay, the consent state kept in the preferences, rating and cross-promotion
// prompts, crash breadcrumbs and the back-press hook. Initialize creates its persistent scene
// object once the configured start-up delay has passed; until then it is not up and has no
// adverts. Callbacks run on the main thread, each exactly once.
class Sdk {
public:
    enum class ConsentState {
        NO_ANSWER = 0,
        NON_PERSONALISED = 1,
        PERSONALISED = 2,
        NOT_APPLICABLE = 3,
        UNDETERMINED = 4
    };

    static constexpr std::string_view CONSENT_KEY = "MoxaP.consent";
    static constexpr std::string_view RATED_KEY = "MoxaP.rated";
    static constexpr std::string_view OBJECT_NAME = "MoxaPSdk";

    // Before Initialize (a later call applies to the next Initialize).
    static void Configure(const SdkConfig& config);
    static const SdkConfig& Config();
    // Whether overlays and the banner are drawn (on by default; logic-only tests switch it off).
    static void SetViewsEnabled(bool enabled);

    // Core set-up; the SDK's object appears after `coreDelay` seconds of real time.
    static void Initialize();
    static bool IsInitialized();
    // Forgets the object and every advert (engine reset, tests).
    static void Shutdown();

    static bool IsOnline();

    // Interstitials. Shown only when one is loaded and the pacing allows it (each decision is
    // logged); otherwise `onClosed` runs at once.
    static bool IsInterstitialReady();
    static void ShowInterstitial(const std::string& placement, std::function<void()> onClosed);
    // This session's pacing: the rules in force (the configuration's, then the remote
    // configuration's), the level the game last started, the count shown.
    static const InterstitialPacing& Pacing();
    // Rewarded adverts. `onResult(true)` only when the advert ran to its end; not ready: false at once.
    static bool IsRewardedReady();
    static void ShowRewarded(const std::string& placement, std::function<void(bool)> onResult);
    // The banner strip along the bottom edge; each returns the new state's success.
    static bool ShowBanner();
    static bool HideBanner();
    static bool IsBannerShown();

    // Analytics: one JSON line per event (Analytics).
    static void LogEvent(int target, std::string_view eventName, const SdkParameters& parameters, bool, bool);
    // Remote configuration: raised once with the fetch's success after `remoteConfigDelay`.
    static Event<bool>& OnRemoteFetchCompleted();
    static bool IsRemoteConfigFetched();
    static std::optional<std::string> RemoteValue(std::string_view key);

    // Consent, kept in the preferences store.
    static ConsentState GetConsentState();
    static void SetConsentState(ConsentState state);
    static void ShowConsentPrompt();
    static void ShowPrivacySettings();

    // Once the player chose to rate (kept in the preferences) the prompt is not shown again; one
    // the player asked for then opens the store page instead.
    static void ShowRatingPrompt(bool askedByPlayer = false);
    static bool HasRated();
    static bool IsCrossPromoReady();
    // The remote configuration has arrived and names at least one app to promote.
    static bool HasCrossPromoApps();
    static void ShowCrossPromo(const std::string& placement, std::function<void()> onClose);

    static void AddBreadCrumb(std::string_view text);

    // True when an overlay of the SDK took the back press (it closes when it may).
    static bool OnBackPressed();
    // The overlay on top, or null.
    static SdkOverlay* TopOverlay();

    // Where store and policy addresses are opened (SDL's URL opener by default; tests record).
    // Only http and https addresses are opened.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    static bool OpenUrl(const std::string& url);

    // Raised when an advert overlay opens (true) and closes (false): the audio layer's hook.
    static Event<bool>& OnAdvertPlaying();
};

}  // namespace MoxaP
