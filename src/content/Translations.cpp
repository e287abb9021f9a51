/*
 * Turns one table of texts into lookups for a chosen language. Parse only stores the raw table, so
 * nothing can be looked up until SetLanguage walks it and ParseLine sorts its rows into the key
 * map or the congratulation list. Both Get overloads and GetGroupRandom read those two
 * collections, and Format fills in arguments at lookup time. OnTranslationChange is raised after
 * the walk, so its listeners already see the new texts.
 */
#include "content/Translations.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <random>

namespace {

// Changes ASCII letters only; other bytes, such as those of a multi-byte character, pass through
// untouched whatever the locale.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (auto& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

}  // namespace

// An empty text leaves the table kept so far in place. Either way the current lookups stay as they
// are until the next SetLanguage.
bool Translations::Parse(std::string_view dataTSV) {
    if (dataTSV.empty()) {
        Log::Warning("#Translations# No data");
        return false;
    }
    data = std::string(dataTSV);
    return true;
}

void Translations::SetLanguage(std::string_view id) {
    const std::string code = id.empty() ? std::string(DEFAULT_LANGUAGE) : std::string(id);
    Log::Info("SetLanguage: " + code);
    currentLanguage = code;
    translations.clear();
    groupCongrats.clear();
    // No list is passed because ParseLine stores what it takes in the members itself. The code
    // travels as a std::string, the exact type ParseLine casts the payload to.
    TSVParser::Parse<std::string>(
        data, nullptr,
        [this](const TSVParser::Line& line, const std::any& payload) { return ParseLine(line, payload); },
        std::any(code), "translations");
    OnTranslationChange.Raise();
}

void Translations::NextLanguage() {
    // A current language that is not in the list leaves -1, so the next one is index 0. The last
    // entry wraps as well: "TR" is 12, and 13 % 13 gives 0, "EN".
    int position = -1;
    for (size_t i = 0; i < languages.size(); ++i) {
        if (languages[i] == currentLanguage) position = static_cast<int>(i);
    }
    SetLanguage(languages[(position + 1) % languages.size()]);
}

std::optional<std::string> Translations::ParseLine(const TSVParser::Line& line, const std::any& payload) {
    const auto& language = std::any_cast<const std::string&>(payload);
    // A row without a group is a plain entry. Without an ID its English text is the key, so a row
    // with only "Play" under EN is found by Get("Play"). The first row stored under a key wins; a
    // row with no text in either language stores nothing and leaves the key open for a later one.
    if (!line.Value(FIELD_GROUP)) {
        auto key = line.Value(FIELD_ID);
        if (!key) key = line.Value(DEFAULT_LANGUAGE);
        if (!key || translations.find(*key) != translations.end()) return std::nullopt;
        auto text = line.Value(language);
        if (!text) text = line.Value(DEFAULT_LANGUAGE);
        if (!text) return std::nullopt;
        translations.emplace(std::string(*key), std::string(*text));
        return std::string(*text);
    }
    auto text = line.Value(language);
    if (!text) return std::nullopt;
    // The group cell can be dereferenced because rows without one returned above. The comparison
    // ignores ASCII case, so "Congrats" matches too.
    if (Upper(*line.Value(FIELD_GROUP)) == GROUP_CONGRATS) {
        groupCongrats.emplace_back(*text);
        return std::string(*text);
    }
    return std::nullopt;
}

std::string Translations::Get(std::string_view id) const {
    auto it = translations.find(id);
    return it == translations.end() ? std::string(MISSING_TRANSLATION) : it->second;
}

std::string Translations::Get(std::string_view id, const std::vector<std::string>& args) const {
    auto it = translations.find(id);
    if (it == translations.end()) return std::string(MISSING_TRANSLATION);
    // Formatting is all or nothing: "Level {1}" with a single argument comes back unchanged,
    // braces included.
    return Format(it->second, args).value_or(it->second);
}

std::optional<std::string> Translations::GetGroupRandom() const {
    // Must come before the range below, where size() - 1 on an empty list would wrap to a huge
    // index.
    if (groupCongrats.empty()) return std::nullopt;
    // Seeded once, on the first call that gets here, and shared by all instances.
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, groupCongrats.size() - 1);
    return groupCongrats[pick(generator)];
}

void Translations::Destroy() {
    data.clear();
    translations.clear();
    OnTranslationChange.RemoveAll();
}

std::string Translations::GetSystemLanguage() {
    auto locales = SystemLocale::Preferred();
    return locales.empty() ? std::string(DEFAULT_LANGUAGE) : LanguageFor(locales.front());
}

std::string Translations::LanguageFor(const SystemLocale::Locale& locale) {
    const std::string& l = locale.Language;
    if (l == "fr") return "FR";
    if (l == "de") return "DE";
    if (l == "it") return "IT";
    if (l == "ja") return "JP";
    if (l == "ko") return "KO";
    if (l == "pt") return "PT-BR";
    if (l == "ru") return "RU";
    if (l == "es") return "ES-ES";
    if (l == "tr") return "TR";
    if (l == "zh") {
        // Only a locale that says which script it writes picks a Chinese column; bare "zh" is the
        // generic Chinese that falls back to English.
        if (locale.Script == "Hans" || locale.Country == "CN" || locale.Country == "SG") return "ZH-CN";
        if (locale.Script == "Hant" || locale.Country == "TW" || locale.Country == "HK" || locale.Country == "MO")
            return "ZH-TW";
    }
    return std::string(DEFAULT_LANGUAGE);
}

// Copies plain characters and replaces each item in one pass, so braces inside an argument are not
// expanded again. With the argument "ab", "{0,4}|" gives "  ab|" and "{0,-4}|" gives "ab  |".
std::optional<std::string> Translations::Format(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        // Items consume their own closing brace further down, so one met here is either half of
        // "}}" or an error.
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view item = format.substr(i + 1, close - i - 1);
        std::string_view formatPart;
        // The colon is cut off before the comma is looked for, since a format part may hold commas
        // itself: "{0:#,##0}" must give index 0 and no alignment.
        if (auto colon = item.find(':'); colon != std::string_view::npos) {
            formatPart = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        (void)formatPart;
        std::string_view alignment;
        if (auto comma = item.find(','); comma != std::string_view::npos) {
            alignment = item.substr(comma + 1);
            item = item.substr(0, comma);
        }
        auto index = TSVParser::ParseInt(item);
        // ParseInt also takes signs and surrounding white space, so the first character is checked
        // separately: "{+1}" and "{ 1}" are refused.
        if (!index || *index < 0 || item.empty() || item.front() < '0' || item.front() > '9') return std::nullopt;
        if (*index >= static_cast<int>(args.size())) return std::nullopt;
        std::string arg = args[*index];
        if (!alignment.empty()) {
            auto width = TSVParser::ParseInt(alignment);
            if (!width) return std::nullopt;
            // Widths are capped: a table text must not make a huge allocation.
            const long long requested = *width;
            // Negation happens in long long because the lowest int has no positive counterpart in
            // int. The width counts bytes, not characters, and an argument already that long is
            // never cut.
            const size_t w = static_cast<size_t>(std::min<long long>(requested < 0 ? -requested : requested, 1000));
            if (arg.size() < w) {
                std::string pad(w - arg.size(), ' ');
                arg = *width < 0 ? arg + pad : pad + arg;
            }
        }
        out += arg;
        i = close + 1;
    }
    return out;
}
