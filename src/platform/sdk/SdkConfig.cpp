/*
 * Builds the SDK's settings in layers: the struct's defaults, then a JSON file, then a
 * comma-separated KEY=VALUE list, with later layers winning. ApplyJson and ApplyOverrides reduce
 * each setting to a key and a text and pass both to Set, which holds the names, ranges and units.
 * A refused value leaves its field alone and is reported through Warn, which logs it or, during
 * CheckOverrides, keeps it for the returned message. One bad setting does not stop those after it.
 */
#include "platform/sdk/SdkConfig.h"

#include "platform/core/Log.h"
#include "platform/resources/Files.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <optional>

namespace MoxaP {

namespace {

// The number must take up the whole text, so "12s" and " 12" are refused. from_chars ignores the
// locale, so the decimal sign is a point everywhere. It does accept "inf" and "nan", hence the
// isfinite test.
std::optional<float> ParseFloat(std::string_view text) {
    float v = 0.0f;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Case matters: "True" gives nothing and is reported by the caller.
std::optional<bool> ParseBool(std::string_view text) {
    if (text == "1" || text == "true" || text == "on" || text == "yes") return true;
    if (text == "0" || text == "false" || text == "off" || text == "no") return false;
    return std::nullopt;
}

// Returns a narrower view of the same characters, so the result lives only as long as the text
// passed in.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// While CheckOverrides runs, the first problem is kept here instead of being logged.
thread_local std::string* firstProblem = nullptr;

void Warn(const std::string& message) {
    if (!firstProblem) {
        Log::Warning(message);
    } else if (firstProblem->empty()) {
        *firstProblem = message;
    }
}

// CheckOverrides takes this message apart: it strips the start up to "--sdk: " and cuts at the
// first "; ". Keep both in place when changing the wording.
void Bad(std::string_view where, std::string_view key, std::string_view value, std::string_view want) {
    Warn("#MoxaP# " + std::string(where) + ": " + std::string(key) + "=" + std::string(value) + " is not " +
         std::string(want) + "; the default is kept");
}

}  // namespace

// Returns true only when the value was taken. Each helper checks before it assigns, and the comma
// expressions report the problem and then yield false.
bool SdkConfig::Set(std::string_view key, std::string_view value, std::string_view where) {
    auto percent = [&](float& field) {
        auto v = ParseFloat(value);
        if (!v || *v < 0.0f || *v > 100.0f) return Bad(where, key, value, "a percentage from 0 to 100"), false;
        // Given as a percentage but stored as a fraction: 75 becomes 0.75.
        field = *v / 100.0f;
        return true;
    };
    auto seconds = [&](float& field, bool negativeMeansNever) {
        auto v = ParseFloat(value);
        // coreDelay=-1 is accepted and means never, while latency=-1 is refused; 3600 is the upper
        // limit for both.
        if (!v || (!negativeMeansNever && *v < 0.0f) || *v > 3600.0f)
            return Bad(where, key, value, negativeMeansNever ? "seconds (negative: never)" : "seconds"), false;
        field = *v;
        return true;
    };
    auto flag = [&](bool& field) {
        auto v = ParseBool(value);
        if (!v) return Bad(where, key, value, "true or false"), false;
        field = *v;
        return true;
    };
    if (key == "fill") {
        // Parsed into a local first, so a bad value changes none of the three rates. In an
        // override list a later, narrower key refines it: "fill=80,bannerFill=0" leaves the banner
        // at 0 and the others at 0.8.
        float f = 0.0f;
        if (!percent(f)) return false;
        interstitialFill = rewardedFill = bannerFill = f;
        return true;
    }
    if (key == "interstitialFill") return percent(interstitialFill);
    if (key == "rewardedFill") return percent(rewardedFill);
    if (key == "bannerFill") return percent(bannerFill);
    if (key == "noFill") return flag(noFill);
    if (key == "latency") return seconds(latency, false);
    if (key == "interstitialLength") return seconds(interstitialLength, false);
    if (key == "rewardedLength") return seconds(rewardedLength, false);
    if (key == "autoClose") return flag(autoClose);
    if (key == "coreDelay") return seconds(coreDelay, true);
    if (key == "remoteConfigDelay") return seconds(remoteConfigDelay, true);
    if (key == "consentPrompt") return flag(consentPrompt);
    if (key == "interstitialFirstLevel" || key == "interstitialCap") {
        bool level = key == "interstitialFirstLevel";
        int max = level ? InterstitialPacing::MAX_LEVEL : InterstitialPacing::MAX_CAP;
        auto v = InterstitialPacing::ParseCount(value, max);
        if (!v) return Bad(where, key, value, "a whole number from 0 to " + std::to_string(max)), false;
        (level ? pacing.firstLevel : pacing.sessionCap) = *v;
        return true;
    }
    if (key == "interstitialGap") {
        auto v = InterstitialPacing::ParseSeconds(value, InterstitialPacing::MAX_GAP_SECONDS);
        if (!v) return Bad(where, key, value, "seconds from 0 to 3600"), false;
        pacing.minGapSeconds = *v;
        return true;
    }
    if (key == "remoteConfig") {
        if (value.empty()) return Bad(where, key, value, "an asset name"), false;
        remoteConfig = std::string(value);  // resolved inside the assets folder when read
        return true;
    }
    if (key == "seed") {
        // Parsing as unsigned refuses a minus sign, and a number too large for the type sets ec
        // and is refused too.
        unsigned v = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (ec != std::errc() || p != value.data() + value.size())
            return Bad(where, key, value, "a whole number"), false;
        seed = v;
        return true;
    }
    Warn("#MoxaP# " + std::string(where) + ": unknown setting '" + std::string(key) + "' ignored");
    return false;
}

void SdkConfig::ApplyJson(std::string_view text, std::string_view where) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("#MoxaP# " + std::string(where) + " is not a JSON object; the SDK's defaults are used");
        return;
    }
    for (auto& [key, v] : j.items()) {
        // Every setting is one value; a list or an object is refused before it is written back as
        // text, which would recurse once per level of a deep one.
        if (v.is_structured()) {
            Log::Warning("#MoxaP# " + std::string(where) + ": '" + key + "' is " +
                         (v.is_array() ? "a list" : "an object") + ", not a single value; ignored");
            continue;
        }
        // Turned into text so that the file passes the same checks as the command line: 0.5
        // becomes "0.5" and true becomes "true". A null becomes "null", which the number and flag
        // settings refuse.
        std::string value;
        if (v.is_string())
            value = v.get<std::string>();
        else if (v.is_boolean())
            value = v.get<bool>() ? "true" : "false";
        else if (v.is_number())
            value = v.dump();
        else
            value = v.dump();
        Set(key, value, where);
    }
}

void SdkConfig::ApplyOverrides(std::string_view list) {
    while (!list.empty()) {
        size_t comma = list.find(',');
        // Without a comma the position is npos, so substr takes the whole rest and the next line
        // empties the list, ending the loop. Blank items, as in "fill=50,,noFill=1", are skipped
        // without a warning.
        std::string_view item = Trim(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (item.empty()) continue;
        size_t eq = item.find('=');
        if (eq == std::string_view::npos) {
            Warn("#MoxaP# --sdk: '" + std::string(item) + "' is not KEY=VALUE; ignored");
            continue;
        }
        // Split at the first '=', so a value may contain further ones, but not a comma.
        Set(Trim(item.substr(0, eq)), Trim(item.substr(eq + 1)), "--sdk");
    }
}

// A dry run on a scratch configuration; an empty result means the list is acceptable. Only the
// first problem is returned.
std::string SdkConfig::CheckOverrides(std::string_view list) {
    std::string problem;
    firstProblem = &problem;
    SdkConfig scratch;
    scratch.ApplyOverrides(list);
    // Has to be cleared before returning, since it points at a local string and Warn would
    // otherwise write through it later.
    firstProblem = nullptr;
    if (problem.empty()) return {};
    // "#MoxaP# --sdk: fill=abc is not a percentage ...; the default is kept" -> what it takes.
    const std::string prefix = "#MoxaP# --sdk: ";
    if (problem.rfind(prefix, 0) == 0) problem.erase(0, prefix.size());
    // Drops the remark on what happens to the setting. The message for an unknown setting has no
    // "; " and stays whole.
    if (auto cut = problem.find("; "); cut != std::string::npos) problem.erase(cut);
    return "KEY=VALUE settings the SDK knows (" + problem + ")";
}

SdkConfig SdkConfig::Load(const std::filesystem::path& file, std::string_view overrides) {
    SdkConfig config;
    // A missing file is normal and passes silently; one that exists but cannot be read is logged.
    // The overrides are applied in either case.
    if (!file.empty() && Files::Exists(file)) {
        std::string error;
        if (auto text = Files::ReadAll(file, &error))
            config.ApplyJson(*text, FILE_NAME);
        else
            Log::Warning("#MoxaP# " + std::string(FILE_NAME) + " cannot be read (" + error +
                         "); the defaults are used");
    }
    config.ApplyOverrides(overrides);
    return config;
}

}  // namespace MoxaP
