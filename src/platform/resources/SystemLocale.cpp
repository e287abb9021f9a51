/*
 * Finds the user's preferred locales, first from SDL and, if that gives none, from the
 * environment. Both sources pass through FromText, which splits a locale name into language,
 * script and country, and entries without a language are left out.
 */
#include "platform/resources/SystemLocale.h"

#include <SDL2/SDL_locale.h>

#include <cctype>
#include <cstdlib>

namespace {

std::string Lower(std::string s) {
    // The cast matters because tolower is undefined for negative char values other than EOF.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// "en_US.UTF-8" gives en and US; "zh-Hant-TW" gives zh, Hant and TW. Empty text, "C" and "POSIX"
// give a locale with no language.
SystemLocale::Locale SystemLocale::FromText(const std::string& text) {
    std::string t = text;
    // Drop the encoding and modifier parts of a POSIX locale.
    if (auto cut = t.find_first_of(".@"); cut != std::string::npos) t.resize(cut);
    Locale locale;
    if (t.empty() || t == "C" || t == "POSIX") return locale;
    std::vector<std::string> parts;
    size_t start = 0;
    // Runs one step past the end to store the last part, so parts[0] exists.
    for (size_t i = 0; i <= t.size(); ++i) {
        if (i == t.size() || t[i] == '_' || t[i] == '-') {
            parts.push_back(t.substr(start, i - start));
            start = i + 1;
        }
    }
    locale.Language = Lower(parts[0]);
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].size() == 4) {
            locale.Script = Upper(parts[i].substr(0, 1)) + Lower(parts[i].substr(1));
        } else if (!parts[i].empty() && locale.Country.empty()) {
            locale.Country = Upper(parts[i]);
        }
    }
    return locale;
}

std::vector<SystemLocale::Locale> SystemLocale::Preferred() {
    std::vector<Locale> result;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        // SDL ends the list with an entry whose language is null.
        for (SDL_Locale* l = list; l->language; ++l) {
            Locale locale = FromText(l->language);
            if (l->country && locale.Country.empty()) locale.Country = Upper(l->country);
            if (!locale.Language.empty()) result.push_back(locale);
        }
        SDL_free(list);
    }
    if (result.empty()) {
        // The first variable that yields a language wins; one set to "C" is passed over for the
        // next.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* v = std::getenv(name);
            if (v && *v) {
                Locale locale = FromText(v);
                if (!locale.Language.empty()) {
                    result.push_back(locale);
                    break;
                }
            }
        }
    }
    return result;
}
