#pragma once
#include <string>
#include <vector>

// The device's languages in the user's order of preference, as lower-case language codes ("pt")
// with upper-case country codes ("BR") and script ("Hant") where the system gives them.
class SystemLocale {
public:
    struct Locale {
        std::string Language;
        std::string Country;
        std::string Script;
    };

    static std::vector<Locale> Preferred();

    // Reads one POSIX or BCP 47 locale text ("pt_BR.UTF-8", "zh-Hant-TW", "de"); "C" and "POSIX"
    // give an empty language.
    static Locale FromText(const std::string& text);
};
