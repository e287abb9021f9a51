/*
 * Decides whether an interstitial may be shown now, from a first level, a minimum gap and a
 * session cap. ApplyRemote replaces those rules with text values that parse and lie in range.
 * Decide changes nothing: the count, the flag and the closing times move only through the On...
 * methods, so the caller must report each showing and closing.
 */
#include "platform/sdk/InterstitialPacing.h"

#include "platform/core/Log.h"

#include <charconv>
#include <cmath>

namespace MoxaP {

namespace {

std::optional<double> ParseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // A remote value given as a JSON string arrives without its quotes; one that kept them is not
    // a number.
    double v = 0.0;
    // The whole text must be a number: "12" passes, but "12s" leaves p before the end. from_chars
    // also accepts "inf" and "nan", hence the isfinite test.
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Rounds down, so a wait of 29.9 s against a gap of 30 s reads "29 s" and not "30 s".
std::string Seconds(double s) {
    return std::to_string(static_cast<int>(std::floor(s))) + " s";
}

}  // namespace

InterstitialPacing::InterstitialPacing(Rules pacing, Clock now) : rules(pacing), clock(std::move(now)) {}

std::optional<int> InterstitialPacing::ParseCount(std::string_view text, int max) {
    auto v = ParseNumber(text);
    // Whole values pass however they are written: "3.0" gives 3, "2.5" is refused. The range test
    // comes before the cast, which would be undefined for a value too large for int.
    if (!v || *v < 0.0 || *v > max || std::floor(*v) != *v) return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<float> InterstitialPacing::ParseSeconds(std::string_view text, float max) {
    auto v = ParseNumber(text);
    if (!v || *v < 0.0 || *v > max) return std::nullopt;
    return static_cast<float>(*v);
}

void InterstitialPacing::ApplyRemote(const std::function<std::optional<std::string>(std::string_view)>& value) {
    auto bad = [](std::string_view key, const std::string& text, const std::string& want, const std::string& kept) {
        Log::Warning("#MoxaP# Remote configuration: " + std::string(key) + "=" + text + " is not " + want +
                     "; the default " + kept + " is used");
    };
    // Each key stands alone: a bad value keeps its own rule and the others still apply; a key
    // without a value changes nothing and logs nothing.
    if (auto text = value("interstitialFirstLevel")) {
        if (auto v = ParseCount(*text, MAX_LEVEL))
            rules.firstLevel = *v;
        else
            bad("interstitialFirstLevel", *text, "a level from 0 to " + std::to_string(MAX_LEVEL),
                std::to_string(rules.firstLevel));
    }
    if (auto text = value("interstitialGap")) {
        if (auto v = ParseSeconds(*text, MAX_GAP_SECONDS))
            rules.minGapSeconds = *v;
        else
            bad("interstitialGap", *text, "seconds from 0 to " + std::to_string(static_cast<int>(MAX_GAP_SECONDS)),
                Seconds(rules.minGapSeconds));
    }
    if (auto text = value("interstitialCap")) {
        if (auto v = ParseCount(*text, MAX_CAP))
            rules.sessionCap = *v;
        else
            bad("interstitialCap", *text, "a count from 0 to " + std::to_string(MAX_CAP),
                std::to_string(rules.sessionCap));
    }
    Log::Info("#MoxaP# Interstitial pacing: from level " + std::to_string(rules.firstLevel) + ", " +
              Seconds(rules.minGapSeconds) + " apart, at most " + std::to_string(rules.sessionCap) + " a session");
}

InterstitialPacing::Decision InterstitialPacing::Decide() const {
    if (up) return {false, "another interstitial is still up"};
    if (currentLevel < rules.firstLevel)
        return {false,
                "level " + std::to_string(currentLevel) + " is before level " + std::to_string(rules.firstLevel)};
    // A cap of 0 turns interstitials off, since 0 >= 0 already holds before the first one.
    if (shown >= rules.sessionCap)
        return {false, "the session's cap of " + std::to_string(rules.sessionCap) + " is reached"};
    double now = clock();
    // With no closing recorded yet there is no gap to wait for. A wait equal to the gap is enough:
    // at 30 s, 29.9 refuses and 30.0 passes.
    if (lastInterstitialClosed && now - *lastInterstitialClosed < rules.minGapSeconds)
        return {false, Seconds(now - *lastInterstitialClosed) + " since the last interstitial, " +
                           Seconds(rules.minGapSeconds) + " needed"};
    if (lastRewardedClosed && now - *lastRewardedClosed < rules.minGapSeconds)
        return {false, Seconds(now - *lastRewardedClosed) + " since a rewarded advert, " +
                           Seconds(rules.minGapSeconds) + " needed"};
    return {true, std::to_string(shown + 1) + " of at most " + std::to_string(rules.sessionCap) + " this session"};
}

// Counted when shown and not in Decide, so a permitted interstitial that never appears uses up
// none of the cap.
void InterstitialPacing::OnInterstitialShown() {
    ++shown;
    up = true;
}

// Until this is called `up` stays true and Decide refuses; the gap runs from the closing, not the
// showing.
void InterstitialPacing::OnInterstitialClosed() {
    up = false;
    lastInterstitialClosed = clock();
}

// Starts the same gap but leaves the session count alone.
void InterstitialPacing::OnRewardedClosed() {
    lastRewardedClosed = clock();
}

}  // namespace MoxaP
