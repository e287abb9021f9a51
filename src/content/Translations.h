#pragma once
#include "content/TSVParser.h"
#include "platform/core/Event.h"
#include "platform/resources/SystemLocale.h"

#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Every interface text by key, in the player's language, with English as the fallback cell by
// cell. The raw table is kept; each language change re-reads it.
class Translations {
public:
    static constexpr std::string_view FIELD_ID = "ID";
    static constexpr std::string_view FIELD_GROUP = "GROUP";
    static constexpr std::string_view DEFAULT_LANGUAGE = "EN";
    static constexpr std::string_view MISSING_TRANSLATION = "N/A";
    static constexpr std::string_view GROUP_CONGRATS = "CONGRATS";
    static constexpr std::array<std::string_view, 13> languages = {"EN", "DEBUG", "ZH-TW", "ZH-CN", "FR",    "DE", "IT",
                                                                   "JP", "KO",    "PT-BR", "RU",    "ES-ES", "TR"};

    Event<> OnTranslationChange;

    // Keeps the text for SetLanguage; false (with a warning) when it is empty.
    bool Parse(std::string_view dataTSV);
    // Throws TSVParser::HeaderError when the kept table's header repeats a column name.
    void SetLanguage(std::string_view id);
    void NextLanguage();
    const std::string& CurrentLanguage() const { return currentLanguage; }

    static std::string GetSystemLanguage();
    // The language code for one device locale; anything without its own column is "EN".
    static std::string LanguageFor(const SystemLocale::Locale& locale);

    std::string Get(std::string_view id) const;
    // The entry with {0}, {1}, ... replaced by the arguments; the entry as it stands when it
    // cannot be formatted with them.
    std::string Get(std::string_view id, const std::vector<std::string>& args) const;
    template <typename A, typename... Rest>
    requires(!std::is_same_v<std::decay_t<A>, std::vector<std::string>>) std::string
        Get(std::string_view id, const A& first, const Rest&... rest)
    const { return Get(id, std::vector<std::string>{ArgText(first), ArgText(rest)...}); }

    std::optional<std::string> GetGroupRandom() const;
    const std::vector<std::string>& GroupCongrats() const { return groupCongrats; }

    void Destroy();

    // Row callback; the payload is the language code. Returns the text it took, if any.
    std::optional<std::string> ParseLine(const TSVParser::Line& line, const std::any& payload);

    // .NET-style composite formatting: {n}, {n,width}, {n:format} (the format part is ignored),
    // "{{" and "}}" for braces. Nothing for a malformed text or an index past the arguments.
    static std::optional<std::string> Format(std::string_view format, const std::vector<std::string>& args);

private:
    template <typename A>
    static std::string ArgText(const A& value) {
        if constexpr (std::is_arithmetic_v<A> && !std::is_same_v<A, bool>) {
            char buf[64];
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
            return ec == std::errc() ? std::string(buf, end) : std::string();
        } else if constexpr (std::is_same_v<A, bool>) {
            return value ? "True" : "False";
        } else {
            return std::string(value);
        }
    }

    std::string data;
    std::map<std::string, std::string, std::less<>> translations;
    std::vector<std::string> groupCongrats;
    std::string currentLanguage;
};
