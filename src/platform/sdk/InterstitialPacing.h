#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace MoxaP {

// Whether an interstitial that is asked for may show, as publisher SDKs pace them: none before
// the player has reached a first level, a minimum gap after the last interstitial and after the
// last rewarded advert (both counted from when the advert closed), and a cap per session. The
// game asks at every placement; this says yes or no and why. Times come from `clock` (seconds,
// real time), so tests can step it by hand.
class InterstitialPacing {
public:
    struct Rules {
        int firstLevel = 3;           // the level that must have started before the first interstitial
        float minGapSeconds = 45.0f;  // after an interstitial or a rewarded advert closed
        int sessionCap = 20;          // interstitials shown per session at most
    };

    // The highest values a configuration may give; above them a value is taken for a mistake.
    static constexpr int MAX_LEVEL = 10000;
    static constexpr float MAX_GAP_SECONDS = 3600.0f;
    static constexpr int MAX_CAP = 1000;

    struct Decision {
        bool show = false;
        std::string reason;  // for the log: why not, or which one of the session this is
    };

    using Clock = std::function<double()>;

    InterstitialPacing(Rules rules, Clock clock);

    const Rules& GetRules() const { return rules; }
    void SetRules(const Rules& r) { rules = r; }

    // Overrides the rules with the remote configuration's "interstitialFirstLevel",
    // "interstitialGap" and "interstitialCap" where present; a value that is not a number in range
    // keeps the rule it would replace, with a warning.
    void ApplyRemote(const std::function<std::optional<std::string>(std::string_view)>& value);

    // The level the player is on, as the game reports it (its mission-start event).
    void OnLevelStarted(int level) { currentLevel = level; }
    int CurrentLevel() const { return currentLevel; }

    Decision Decide() const;
    // Counts one shown; until OnInterstitialClosed no other may show.
    void OnInterstitialShown();
    void OnInterstitialClosed();
    void OnRewardedClosed();

    int ShownThisSession() const { return shown; }

    // Parses one setting's text: a whole number (or seconds for the gap) from 0 to `max`.
    static std::optional<int> ParseCount(std::string_view text, int max);
    static std::optional<float> ParseSeconds(std::string_view text, float max);

private:
    Rules rules;
    Clock clock;
    int currentLevel = 0;
    int shown = 0;
    bool up = false;
    std::optional<double> lastInterstitialClosed;
    std::optional<double> lastRewardedClosed;
};

}  // namespace MoxaP
