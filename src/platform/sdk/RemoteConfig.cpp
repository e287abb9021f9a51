/*
 * Parses a configuration text into a JSON object with limited nesting and answers lookups from it.
 * A config made by Parse holds an object, which the lookups by key rely on.
 */
#include "platform/sdk/RemoteConfig.h"

namespace MoxaP {

std::optional<RemoteConfig> RemoteConfig::Parse(std::string_view text, std::string* why) {
    bool tooDeep = false;
    // `depth` counts the containers around the event, so a container opening at MAX_DEPTH is one
    // too many. From there on the parser drops what it reads: a hostile document is never built.
    auto limit = [&tooDeep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        using Event = nlohmann::json::parse_event_t;
        // The outermost container has depth 0. With a limit of 2, {"a":[{}]} is refused: its inner
        // object opens at depth 2.
        if ((event == Event::object_start || event == Event::array_start) && depth >= MAX_DEPTH) tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json j = nlohmann::json::parse(text, limit, false);
    // Tested first, because a document cut off for depth can also come out discarded and would get
    // the wrong reason.
    if (tooDeep) {
        if (why) *why = "nests deeper than " + std::to_string(MAX_DEPTH) + " levels";
        return std::nullopt;
    }
    if (j.is_discarded() || !j.is_object()) {
        if (why) *why = "is not a JSON object";
        return std::nullopt;
    }
    RemoteConfig config;
    config.values = std::move(j);
    return config;
}

std::optional<std::string> RemoteConfig::Value(std::string_view key) const {
    auto it = values.find(std::string(key));
    if (it == values.end()) return std::nullopt;
    // Texts come back without quotes, other values as JSON: 5 gives "5" and null gives "null".
    return it->is_string() ? it->get<std::string>() : it->dump();
}

bool RemoteConfig::HasCrossPromo() const {
    auto it = values.find("crossPromo");
    return it != values.end() && it->is_array() && !it->empty();
}

// Keeps list order and skips entries without a text "url"; a missing or non-text name becomes
// "App".
std::vector<RemoteConfig::App> RemoteConfig::CrossPromo() const {
    std::vector<App> apps;
    auto list = values.find("crossPromo");
    if (list == values.end() || !list->is_array()) return apps;
    for (const auto& app : *list) {
        if (!app.is_object()) continue;
        auto url = app.find("url");
        if (url == app.end() || !url->is_string()) continue;
        auto name = app.find("name");
        apps.push_back(
            {url->get<std::string>(), name != app.end() && name->is_string() ? name->get<std::string>() : "App"});
    }
    return apps;
}

}  // namespace MoxaP
