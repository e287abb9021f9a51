#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MoxaP {

// The remote configuration as the SDK hands it on: a JSON object of settings (store and policy
// addresses, the cross-promoted apps). Only a JSON object is accepted; anything else is refused
// whole and the SDK keeps the empty configuration.
class RemoteConfig {
public:
    struct App {
        std::string url;
        std::string name;
    };

    // Containers nested deeper than this are refused: writing a value back as text (Value)
    // recurses once per level, and no setting needs more than a few.
    static constexpr int MAX_DEPTH = 64;

    // Nothing when the text is not a JSON object or nests deeper than MAX_DEPTH; `why` then says
    // which, as the end of a sentence about the configuration ("is not a JSON object").
    static std::optional<RemoteConfig> Parse(std::string_view text, std::string* why = nullptr);

    // A setting as text: a JSON string as written, any other value in its JSON form.
    std::optional<std::string> Value(std::string_view key) const;
    // Whether "crossPromo" is a non-empty array.
    bool HasCrossPromo() const;
    // The cross-promoted apps: entries without a text "url" are skipped, a missing or non-text
    // "name" reads "App".
    std::vector<App> CrossPromo() const;

private:
    nlohmann::json values = nlohmann::json::object();
};

}  // namespace MoxaP
