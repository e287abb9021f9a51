#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace MoxaP {

// The texts of the SDK's screens (adverts, consent, privacy, rating, cross-promotion, banner) in
// the app's language. The app hands in its lookup by key; without one, or for a key it lacks,
// a screen shows its English text.
class SdkTexts {
public:
    using Lookup = std::function<std::optional<std::string>(std::string_view key)>;

    static void SetLookup(Lookup lookup);
    static std::string Get(std::string_view key, std::string_view english);
    // With "{0}" replaced by `arg` (the English text's placeholder, or the looked-up one's).
    static std::string Get(std::string_view key, std::string_view english, const std::string& arg);
};

}  // namespace MoxaP
