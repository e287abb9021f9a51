#pragma once
#include <string_view>
#include <vector>

// Values of the publishing set-up: where development content comes from, the advert placement
// names, the levels after which the rating prompt may ask, the policy pages.
struct AppSettings {
    static constexpr std::string_view CONTENT_BASE_URL = "http://127.0.0.1:8765";
    static constexpr std::string_view PRODUCTION_DOCUMENT = "paring";
    static constexpr std::string_view DEVELOPMENT_DOCUMENT = "paring-dev";
    static constexpr std::string_view PLACEMENT_POST_LEVEL = "post_level";
    static constexpr std::string_view PLACEMENT_FAIL = "fail";
    static inline const std::vector<int> RATE_US_LEVELS{3, 10, 25};
    static constexpr std::string_view TERMS_OF_USE_URL = "https://paring.example/terms";
    static constexpr std::string_view PRIVACY_POLICY_URL = "https://paring.example/privacy";
};
