/*
 * Runs adverts, prompts, consent and remote settings behind static functions that share one
 * process-wide state, reached through S(). Initialize creates a persistent scene object whose
 * Update waits out the start-up delay, requests the adverts, then counts down to the remote fetch
 * and ticks the slots. A show call builds an overlay, fills in its fields and only then presents
 * it; the outcome comes back through the overlay's onClosed callback. Configure belongs before
 * Initialize, which copies the configuration into the object and the pacing. No locks are taken,
 * so calls belong on the thread that runs the updates.
 */
#include "platform/sdk/Sdk.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/net/Reachability.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/resources/TextResources.h"
#include "platform/sdk/AdvertSlot.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/CrashReport.h"
#include "platform/sdk/InterstitialPacing.h"
#include "platform/sdk/RemoteConfig.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/sdk/SdkViews.h"

#include <SDL.h>

#include <memory>

namespace MoxaP {

namespace {

// The SDK's persistent scene object: it comes up after the start-up delay, loads adverts, fetches
// remote configuration and holds the overlays as its children.
class SdkObject : public Component {
public:
    SdkConfig config;
    bool up = false;
    float waited = 0.0f;
    // Counts only once the SDK is up, so the two delays add up: a coreDelay of 1 and a
    // remoteConfigDelay of 2 fetch about 3 seconds after the start.
    float remoteWaited = 0.0f;
    bool remoteDone = false;
    std::unique_ptr<AdvertSlot> interstitial, rewarded, banner;
    // What the game asked for, kept apart from whether a banner has loaded; the strip needs both.
    bool bannerWanted = false;
    bool views = false;  // drawn with the interface toolkit (a run with a screen)

    // Has to run before the first Update, which uses the three slots without a null check. With
    // noFill each rate is multiplied by 0, so 0.8 becomes 0. The slots get neighbouring seeds: 7
    // gives 7, 8 and 9.
    void Begin(const SdkConfig& c) {
        config = c;
        float fillScale = c.noFill ? 0.0f : 1.0f;
        interstitial = std::make_unique<AdvertSlot>(c.interstitialFill * fillScale, c.latency, c.seed);
        rewarded = std::make_unique<AdvertSlot>(c.rewardedFill * fillScale, c.latency, c.seed + 1);
        banner = std::make_unique<AdvertSlot>(c.bannerFill * fillScale, c.latency, c.seed + 2);
    }

    void Update() override;
};

// Outlives a session: Shutdown leaves the configuration, the opener and the views switch as they
// are, and Initialize renews the remote values and the pacing.
struct SdkState {
    SdkConfig config;
    Ref<SdkObject> object;
    bool remoteFetched = false;
    RemoteConfig remote;
    std::function<bool(const std::string&)> opener;
    // In order of opening, the newest last; TopOverlay relies on this.
    std::vector<Ref<SdkOverlay>> overlays;
    bool views = true;
    // One session's pacing, from Initialize to Shutdown.
    InterstitialPacing pacing{{}, [] { return Time::RealTime(); }};
};

// A function-local static is built on the first call, so use from another file's static
// initialiser does not depend on the order of construction.
SdkState& S() {
    static SdkState state;
    return state;
}

SdkObject* Object() {
    return S().object.Get();
}
// The gate for whatever needs loaded adverts. Calls that must also work during the start-up delay,
// such as ShowBanner, use Object() instead.
SdkObject* UpObject() {
    SdkObject* o = Object();
    return o && o->up ? o : nullptr;
}

// Success and failure end the same way, with remoteFetched set and the event raised, so the flag
// says that the attempt is over and not that values arrived. After a failure the configuration
// stays as Initialize left it, empty.
void FetchRemoteConfig() {
    SdkState& s = S();
    auto text = TextResources::Load(s.config.remoteConfig);
    bool ok = false;
    if (!text) {
        Log::Warning("#MoxaP# Remote configuration '" + s.config.remoteConfig + "' cannot be read");
    } else {
        std::string why;
        auto parsed = RemoteConfig::Parse(*text, &why);
        if (!parsed) {
            Log::Warning("#MoxaP# Remote configuration '" + s.config.remoteConfig + "' " + why);
        } else {
            s.remote = std::move(*parsed);
            // Comes after the move above because the lookup reads s.remote. Settings that are
            // absent or refused leave the rules that Initialize took from the local configuration.
            s.pacing.ApplyRemote([&s](std::string_view key) { return s.remote.Value(key); });
            ok = true;
        }
    }
    // Set before the event is raised, so a listener that calls IsRemoteConfigFetched or
    // HasCrossPromoApps already gets the new answer.
    s.remoteFetched = true;
    Log::Info(std::string("#MoxaP# Remote configuration fetched: ") + (ok ? "True" : "False"));
    Sdk::OnRemoteFetchCompleted().Raise(ok);
}

// Uses unscaled time, so a game paused through its time scale still loads adverts. The frame on
// which the SDK comes up returns early, so the slots are first ticked on the next one.
void SdkObject::Update() {
    float dt = Time::UnscaledDeltaTime();
    if (!up) {
        if (config.coreDelay < 0.0f) return;  // configured never to come up
        waited += dt;
        if (waited < config.coreDelay) return;
        up = true;
        Log::Info("#MoxaP# SDK initialised");
        interstitial->Request();
        rewarded->Request();
        banner->Request();
        // A stored value that GetConsentState does not know also reads as NO_ANSWER, so the player
        // is asked again.
        if (config.consentPrompt && Sdk::GetConsentState() == Sdk::ConsentState::NO_ANSWER) Sdk::ShowConsentPrompt();
        return;
    }
    // A negative delay means no fetch at all, and then the completion event is not raised. A delay
    // of 0 fetches on the first frame after the SDK comes up.
    if (!remoteDone && config.remoteConfigDelay >= 0.0f) {
        remoteWaited += dt;
        if (remoteWaited >= config.remoteConfigDelay) {
            remoteDone = true;
            FetchRemoteConfig();
        }
    }
    // Read once, so that all three slots work from the same answer within a frame.
    bool online = Sdk::IsOnline();
    interstitial->Tick(dt, online);
    rewarded->Tick(dt, online);
    banner->Tick(dt, online);
    if (views) SdkViews::UpdateBanner(GetSceneObject(), bannerWanted && banner->IsReady());
}

// Only creates and registers the overlay; the caller sets its fields and then calls Present. It
// becomes a child of the SDK's persistent object. Without one, as when a prompt is shown before
// Initialize, it has to be marked persistent itself to outlive a scene load.
SdkOverlay* OpenOverlay(SdkOverlay::Kind kind, const std::string& placement) {
    SdkObject* o = Object();
    SceneObject* parent = o ? &o->GetSceneObject() : nullptr;
    SceneObject* obj = SceneObject::Create(std::string("Overlay ") + ToString(kind), parent);
    if (!parent) SceneObject::DontDestroyOnLoad(obj);
    SdkOverlay* ov = obj->AddComponent<SdkOverlay>();
    ov->kind = kind;
    ov->placement = placement;
    S().overlays.push_back(ov);
    return ov;
}

// Starts the countdown and the view once the fields are set.
void Present(SdkOverlay* ov) {
    ov->Open();
    Log::Info(std::string("#MoxaP# ") + ToString(ov->kind) + " shown" +
              (ov->placement.empty() ? "" : " at '" + ov->placement + "'"));
}

}  // namespace

void Sdk::Configure(const SdkConfig& config) {
    S().config = config;
}
void Sdk::SetViewsEnabled(bool enabled) {
    S().views = enabled;
}
const SdkConfig& Sdk::Config() {
    return S().config;
}

void Sdk::Initialize() {
    SdkState& s = S();
    // A second call while the object lives changes nothing, so the session's pacing counts and
    // fetched settings are kept.
    if (Object()) return;
    s.remoteFetched = false;
    s.remote = RemoteConfig();
    s.pacing = InterstitialPacing(s.config.pacing, [] { return Time::RealTime(); });
    SceneObject* o = SceneObject::Create(std::string(OBJECT_NAME));
    SceneObject::DontDestroyOnLoad(o);
    auto* sdk = o->AddComponent<SdkObject>();
    // Runs before s.object is set, so no other function can reach the object while its slots are
    // still null.
    sdk->Begin(s.config);
    sdk->views = s.views;
    if (s.views) SdkViews::Install();
    s.object = sdk;
    Log::Info("#MoxaP# SDK starting");
}

bool Sdk::IsInitialized() {
    return UpObject() != nullptr;
}

void Sdk::Shutdown() {
    SdkState& s = S();
    // Dismissed before the SDK object is destroyed, since that object is the parent of the
    // overlays opened under it.
    for (auto& r : s.overlays)
        if (SdkOverlay* ov = r.Get()) ov->Dismiss();
    s.overlays.clear();
    if (SdkObject* o = Object()) SceneObject::Destroy(&o->GetSceneObject());
    // Makes Object() return null from here on, whenever the destruction takes effect, so a
    // following Initialize is not turned away.
    s.object.Reset();
    s.remoteFetched = false;
    // Listeners on both events are dropped and have to register again for the next session.
    OnRemoteFetchCompleted().RemoveAll();
    OnAdvertPlaying().RemoveAll();
}

bool Sdk::IsOnline() {
    return Reachability::IsReachable();
}

bool Sdk::IsInterstitialReady() {
    SdkObject* o = UpObject();
    return o && o->interstitial->IsReady();
}

// Both refusals run onClosed before returning, so a game flow that waits for it goes on whether or
// not an advert appeared.
void Sdk::ShowInterstitial(const std::string& placement, std::function<void()> onClosed) {
    SdkObject* o = UpObject();
    if (!o || !o->interstitial->IsReady()) {
        Log::Warning("#MoxaP# Interstitial '" + placement + "' asked for with none loaded");
        if (onClosed) onClosed();
        return;
    }
    // The game asks at every placement; the SDK paces what it shows.
    InterstitialPacing& pacing = S().pacing;
    InterstitialPacing::Decision decision = pacing.Decide();
    if (!decision.show) {
        Log::Info("#MoxaP# Interstitial '" + placement + "' not shown: " + decision.reason);
        if (onClosed) onClosed();
        return;
    }
    Log::Info("#MoxaP# Interstitial '" + placement + "' allowed: " + decision.reason);
    // Spent only after the pacing has agreed; a refusal leaves the loaded advert for the next
    // placement.
    o->interstitial->Consume();
    pacing.OnInterstitialShown();
    SdkOverlay* ov = OpenOverlay(SdkOverlay::Kind::INTERSTITIAL, placement);
    ov->title = "Advertisement";
    ov->titleKey = "sdk_ad_title";
    ov->countdown = o->config.interstitialLength;
    ov->autoClose = o->config.autoClose;
    // The pacing and the audio hook hear of the close before the game's callback does. If that
    // callback asks for another interstitial, Decide already counts the gap from this close.
    ov->onClosed = [onClosed = std::move(onClosed)](const std::string&, bool) {
        S().pacing.OnInterstitialClosed();
        OnAdvertPlaying().Raise(false);
        if (onClosed) onClosed();
    };
    // Raised before Present, so listeners can silence the game before the countdown starts.
    OnAdvertPlaying().Raise(true);
    Present(ov);
}

bool Sdk::IsRewardedReady() {
    SdkObject* o = UpObject();
    return o && o->rewarded->IsReady();
}

// Does not ask the pacing, so the session cap and the gap do not hold back a rewarded advert. Its
// close does restart the gap for interstitials, even when the player left early and completed is
// false.
void Sdk::ShowRewarded(const std::string& placement, std::function<void(bool)> onResult) {
    SdkObject* o = UpObject();
    if (!o || !o->rewarded->IsReady()) {
        Log::Warning("#MoxaP# Rewarded advert '" + placement + "' asked for with none loaded");
        if (onResult) onResult(false);
        return;
    }
    o->rewarded->Consume();
    SdkOverlay* ov = OpenOverlay(SdkOverlay::Kind::REWARDED, placement);
    ov->title = "Advertisement";
    ov->titleKey = "sdk_ad_title";
    ov->body = "Watch to the end for your reward";
    ov->bodyKey = "sdk_ad_reward_body";
    ov->countdown = o->config.rewardedLength;
    ov->autoClose = o->config.autoClose;
    ov->onClosed = [onResult = std::move(onResult)](const std::string&, bool completed) {
        S().pacing.OnRewardedClosed();
        OnAdvertPlaying().Raise(false);
        if (onResult) onResult(completed);
    };
    OnAdvertPlaying().Raise(true);
    Present(ov);
}

// True means that a banner is wanted and has a chance to fill, not that one is visible;
// IsBannerShown answers that. The wish may be set during the start-up delay and takes effect once
// a banner is ready.
bool Sdk::ShowBanner() {
    SdkObject* o = Object();
    if (!o || o->config.noFill || o->config.bannerFill <= 0.0f) return false;
    o->bannerWanted = true;
    return true;
}

// Clears only the wish. The slot keeps ticking, so a later ShowBanner can bring the strip back
// without a new request from here.
bool Sdk::HideBanner() {
    if (SdkObject* o = Object()) o->bannerWanted = false;
    return true;
}

bool Sdk::IsBannerShown() {
    SdkObject* o = UpObject();
    return o && o->bannerWanted && o->banner->IsReady();
}

void Sdk::LogEvent(int target, std::string_view eventName, const SdkParameters& parameters, bool, bool) {
    Analytics::LogEvent(target, eventName, parameters);
    // The level the player is on comes from the game's own mission events, as with real SDKs.
    if (eventName != "missionStarted") return;
    for (const auto& [name, value] : parameters) {
        // A missionID held as anything but an int leaves the level as it was.
        if (name == "missionID" && std::holds_alternative<int>(value)) S().pacing.OnLevelStarted(std::get<int>(value));
    }
}

// Initialize assigns a new pacing into the same object, so a reference kept by a caller stays
// valid and shows the new session.
const InterstitialPacing& Sdk::Pacing() {
    return S().pacing;
}

Event<bool>& Sdk::OnRemoteFetchCompleted() {
    static Event<bool> event;
    return event;
}

bool Sdk::IsRemoteConfigFetched() {
    return S().remoteFetched;
}

std::optional<std::string> Sdk::RemoteValue(std::string_view key) {
    return S().remote.Value(key);
}

Sdk::ConsentState Sdk::GetConsentState() {
    int v = PlayerPrefs::Default().GetInt(CONSENT_KEY, 0);
    // Checked before the cast so that callers get only named states: -1 or 5 becomes NO_ANSWER,
    // while the stored number is left alone. The test relies on UNDETERMINED being the highest
    // value.
    if (v < 0 || v > static_cast<int>(ConsentState::UNDETERMINED)) {
        Log::Warning("#MoxaP# Stored consent state " + std::to_string(v) + " is unknown; treated as no answer");
        return ConsentState::NO_ANSWER;
    }
    return static_cast<ConsentState>(v);
}

void Sdk::SetConsentState(ConsentState state) {
    PlayerPrefs& prefs = PlayerPrefs::Default();
    prefs.SetInt(CONSENT_KEY, static_cast<int>(state));
    prefs.Save();
    Log::Info("#MoxaP# Consent state " + std::to_string(static_cast<int>(state)));
}

void Sdk::ShowConsentPrompt() {
    SdkOverlay* ov = OpenOverlay(SdkOverlay::Kind::CONSENT, "");
    ov->title = "Your privacy";
    ov->titleKey = "sdk_consent_title";
    ov->body = "May we use your data to show adverts that suit you?";
    ov->bodyKey = "sdk_consent_body";
    ov->choices = {{"personalised", "Yes, personalise", "sdk_consent_yes"},
                   {"non-personalised", "No, thanks", "sdk_consent_no"}};
    // The strings must match the ids in choices. Closing with any other choice stores nothing, so
    // the question stays open.
    ov->onClosed = [](const std::string& choice, bool) {
        if (choice == "personalised")
            SetConsentState(ConsentState::PERSONALISED);
        else if (choice == "non-personalised")
            SetConsentState(ConsentState::NON_PERSONALISED);
    };
    Present(ov);
}

void Sdk::ShowPrivacySettings() {
    SdkOverlay* ov = OpenOverlay(SdkOverlay::Kind::PRIVACY, "");
    ov->title = "Privacy settings";
    ov->titleKey = "privacy_settings";
    // Every state other than PERSONALISED, no answer included, is shown as not personalised.
    bool personalised = GetConsentState() == ConsentState::PERSONALISED;
    ov->body = personalised ? "Adverts are personalised." : "Adverts are not personalised.";
    ov->bodyKey = personalised ? "sdk_privacy_on" : "sdk_privacy_off";
    ov->choices = {{"personalised", "Personalise adverts", "sdk_privacy_yes"},
                   {"non-personalised", "Do not personalise", "sdk_privacy_no"}};
    if (auto url = RemoteValue("privacyPolicyUrl")) ov->choices.push_back({"policy", "Privacy policy", "policy"});
    ov->onClosed = [](const std::string& choice, bool) {
        if (choice == "personalised")
            SetConsentState(ConsentState::PERSONALISED);
        else if (choice == "non-personalised")
            SetConsentState(ConsentState::NON_PERSONALISED);
        else if (choice == "policy") {
            if (auto url = RemoteValue("privacyPolicyUrl")) OpenUrl(*url);
        }
    };
    Present(ov);
}

bool Sdk::HasRated() {
    return PlayerPrefs::Default().GetInt(RATED_KEY, 0) == 1;
}

void Sdk::ShowRatingPrompt(bool askedByPlayer) {
    // As a store's review prompt: once the player went to rate, it does not ask again; a player
    // who asks for it goes straight to the store page.
    if (HasRated()) {
        if (!askedByPlayer) {
            Log::Info("#MoxaP# Rating prompt not shown: the player has rated");
            return;
        }
        if (auto url = RemoteValue("storeUrl"))
            OpenUrl(*url);
        else
            Log::Warning("#MoxaP# No store address in the remote configuration");
        return;
    }
    SdkOverlay* ov = OpenOverlay(SdkOverlay::Kind::RATING, "");
    ov->title = "Enjoying the game?";
    ov->titleKey = "sdk_rating_title";
    ov->body = "Rate it in the store";
    ov->bodyKey = "sdk_rating_body";
    ov->choices = {{"rate", "Rate now", "sdk_rating_rate"}, {"later", "Not now", "sdk_rating_later"}};
    ov->onClosed = [](const std::string& choice, bool) {
        if (choice != "rate") return;
        // Saved before the store opens, so the choice is kept even if the player does not return
        // to the game. It records the wish to rate, not a finished review.
        PlayerPrefs::Default().SetInt(RATED_KEY, 1);
        PlayerPrefs::Default().Save();
        if (auto url = RemoteValue("storeUrl"))
            OpenUrl(*url);
        else
            Log::Warning("#MoxaP# No store address in the remote configuration");
    };
    Present(ov);
}

// Looser on content than HasCrossPromoApps but stricter on state: a list whose only entry lacks a
// url passes here and fails there, while being offline fails only here.
bool Sdk::IsCrossPromoReady() {
    return UpObject() && IsOnline() && S().remote.HasCrossPromo();
}

bool Sdk::HasCrossPromoApps() {
    return S().remoteFetched && !S().remote.CrossPromo().empty();
}

void Sdk::ShowCrossPromo(const std::string& placement, std::function<void()> onClose) {
    if (!IsCrossPromoReady()) {
        Log::Warning("#MoxaP# Cross-promotion '" + placement + "' asked for while not ready");
        if (onClose) onClose();
        return;
    }
    SdkOverlay* ov = OpenOverlay(SdkOverlay::Kind::CROSS_PROMO, placement);
    ov->title = "More games";
    ov->titleKey = "sdk_more_games";
    // Each app's address doubles as its choice id, which lets the close handler open it directly.
    // CrossPromo returns its own list, so moving the strings out leaves the configuration intact.
    for (auto& app : S().remote.CrossPromo()) ov->choices.push_back({std::move(app.url), std::move(app.name), ""});
    ov->onClosed = [onClose = std::move(onClose)](const std::string& choice, bool) {
        if (!choice.empty() && choice != "close") OpenUrl(choice);
        if (onClose) onClose();
    };
    Present(ov);
}

void Sdk::AddBreadCrumb(std::string_view text) {
    CrashReport::AddBreadCrumb(text);
}

// Drops closed or destroyed overlays from the end until it meets an open one. With A open below
// closed B and C, it removes C and B and returns A. A closed overlay beneath an open one stays
// listed until it is reached.
SdkOverlay* Sdk::TopOverlay() {
    auto& list = S().overlays;
    while (!list.empty()) {
        SdkOverlay* ov = list.back().Get();
        if (ov && ov->IsOpen()) return ov;
        list.pop_back();
    }
    return nullptr;
}

bool Sdk::OnBackPressed() {
    SdkOverlay* ov = TopOverlay();
    if (!ov) return false;
    ov->Close();  // an interstitial still counting down ignores it, but the press is taken
    return true;
}

void Sdk::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    S().opener = std::move(opener);
}

bool Sdk::OpenUrl(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Warning("#MoxaP# Refused to open '" + url + "': only http and https addresses are opened");
        return false;
    }
    Log::Info("#MoxaP# Opening " + url);
    if (S().opener) return S().opener(url);
    return SDL_OpenURL(url.c_str()) == 0;
}

// Interstitials and rewarded adverts raise this; the consent, privacy, rating and cross-promotion
// overlays do not.
Event<bool>& Sdk::OnAdvertPlaying() {
    static Event<bool> event;
    return event;
}

}  // namespace MoxaP
