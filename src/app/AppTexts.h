#pragma once
#include <string>
#include <string_view>

// The app's texts outside the game scene (the no-internet popup, the SDK's screens) from the
// app model's translation table, in the player's language.
class AppTexts {
public:
    // The table's text for `key`; `english` while there is no table or no text for it.
    static std::string Get(std::string_view key, std::string_view english);
    // Hands the SDK's screens the table as their text lookup.
    static void InstallSdkLookup();
};
