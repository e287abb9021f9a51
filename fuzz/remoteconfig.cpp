// Feeds arbitrary text to the SDK's remote configuration reader. Whatever the text: no crash or
// exception, only a JSON object within the nesting limit is taken, a setting reads back as the
// string the object holds, and every cross-promoted app the reader hands on has the address its
// entry gives.
#include "platform/sdk/RemoteConfig.h"
#include "FuzzCheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr FuzzCheck Check{"remoteconfig"};

// Containers around the deepest value, the document itself counted. Read by the parser's events,
// not by recursion: the input may nest far deeper than a stack allows.
int Depth(std::string_view text) {
    int deepest = 0;
    auto track = [&deepest](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start || event == Event::array_start) deepest = std::max(deepest, depth + 1);
        return true;
    };
    (void)nlohmann::json::parse(text, track, false);
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto config = MoxaP::RemoteConfig::Parse(text);
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    const bool object = !parsed.is_discarded() && parsed.is_object();
    Check(config.has_value() == (object && Depth(text) <= MoxaP::RemoteConfig::MAX_DEPTH),
          "taken exactly when the text is a JSON object within the nesting limit");
    if (!config) return 0;

    std::vector<std::string> keys{"storeUrl", "privacyPolicyUrl", "termsOfUseUrl", "crossPromo", ""};
    for (const auto& [key, value] : parsed.items()) {
        keys.push_back(key);
        if (keys.size() > 16) break;
    }
    for (const std::string& key : keys) {
        const auto value = config->Value(key);
        auto it = parsed.find(key);
        Check(value.has_value() == (it != parsed.end()), "a setting is found exactly when it is present");
        if (value && it->is_string()) Check(*value == it->get<std::string>(), "a text setting reads back as written");
    }

    const auto apps = config->CrossPromo();
    auto list = parsed.find("crossPromo");
    const bool listed = list != parsed.end() && list->is_array();
    Check(config->HasCrossPromo() == (listed && !list->empty()), "cross-promotion ready exactly with a non-empty list");
    Check(apps.empty() || listed, "apps without a list");
    if (listed) {
        Check(apps.size() <= list->size(), "more apps than entries");
        size_t next = 0;
        for (const auto& entry : *list) {
            if (!entry.is_object() || !entry.contains("url") || !entry["url"].is_string()) continue;
            Check(next < apps.size() && apps[next].url == entry["url"].get<std::string>(), "an app lost its address");
            Check(!apps[next].name.empty() || (entry.contains("name") && entry["name"] == ""), "an app without a name");
            ++next;
        }
        Check(next == apps.size(), "an app without an entry");
    }
    return 0;
}
