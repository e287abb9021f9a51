/*
 * Checks how a remote config is parsed from JSON text, how its values and cross-promo apps read,
 * and which texts are refused with what reason. One test reads the shipped asset, so editing that
 * asset can fail it; the others build their texts in place. Parse gives an empty result for a
 * refused text, which is why the result is asserted before it is read.
 */
#include "platform/sdk/RemoteConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using MoxaP::RemoteConfig;

std::string ShippedConfig() {
    // PARING_SOURCE_DIR must name the source tree. If the asset cannot be opened the text stays
    // empty, and the assertion after Parse stops the test.
    std::ifstream in(std::string(std::getenv("PARING_SOURCE_DIR")) + "/assets/sdk/remote_config.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Nested(int containers) {
    // The object itself is one container and the lists make up the rest: Nested(3) is
    // {"storeUrl":[[]]}. The count must be at least 1.
    return R"({"storeUrl":)" + std::string(containers - 1, '[') + std::string(containers - 1, ']') + "}";
}

TEST(RemoteConfig, TheShippedAssetGivesItsAddressesAndApps) {
    const std::string text = ShippedConfig();
    auto config = RemoteConfig::Parse(text);
    ASSERT_TRUE(config) << text;
    EXPECT_EQ(config->Value("storeUrl"), "https://paring.example/store");
    EXPECT_EQ(config->Value("privacyPolicyUrl"), "https://paring.example/privacy");
    EXPECT_EQ(config->Value("noSuchKey"), std::nullopt);
    EXPECT_TRUE(config->HasCrossPromo());
    auto apps = config->CrossPromo();
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[1].name, "Paring Peel");
    EXPECT_EQ(apps[1].url, "https://paring.example/apps/peel");

    // Every cut short copy is refused until the closing brace is in.
    const size_t end = text.rfind('}') + 1;
    for (size_t n = 0; n < text.size(); ++n) {
        EXPECT_EQ(RemoteConfig::Parse(text.substr(0, n)).has_value(), n >= end) << n;
    }
}

TEST(RemoteConfig, ATextThatIsNotAnObjectOrNestsTooDeepIsRefusedAndSaysWhy) {
    struct Case {
        std::string text, why;
    };
    const std::vector<Case> cases{
        {"", "is not a JSON object"},
        {"not json", "is not a JSON object"},
        {R"(["storeUrl"])", "is not a JSON object"},
        {R"("https://paring.example/store")", "is not a JSON object"},
        {R"({"storeUrl":"https://a",})", "is not a JSON object"},
        {Nested(RemoteConfig::MAX_DEPTH + 1), "nests deeper than 64 levels"},
        {Nested(200000), "nests deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(RemoteConfig::Parse(c.text, &why)) << c.text.substr(0, 80);
        EXPECT_EQ(why, c.why) << c.text.substr(0, 80);
    }
    auto deepest = RemoteConfig::Parse(Nested(RemoteConfig::MAX_DEPTH));
    ASSERT_TRUE(deepest);
    // The list comes back as its own text: with 64 levels allowed that is 63 opening and 63
    // closing brackets, 126 characters.
    EXPECT_EQ(deepest->Value("storeUrl")->size(), 2u * (RemoteConfig::MAX_DEPTH - 1));
}

TEST(RemoteConfig, OddValuesReadAsJsonAndBrokenAppsAreSkipped) {
    // An app needs a string as its url, though an empty one will do, and a name that is not a
    // string becomes "App". Of these six entries the first and the last remain.
    auto config = RemoteConfig::Parse(R"({"storeUrl": 42, "termsOfUseUrl": {"a": [1, null]},
        "crossPromo": [{"name": 5, "url": "https://a"}, {"url": 7}, "https://b", {"name": "No address"},
                       null, {"name": "Blank", "url": ""}]})");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->Value("storeUrl"), "42");
    EXPECT_EQ(config->Value("termsOfUseUrl"), R"({"a":[1,null]})");
    EXPECT_TRUE(config->HasCrossPromo());
    auto apps = config->CrossPromo();
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].url, "https://a");
    EXPECT_EQ(apps[0].name, "App");
    EXPECT_EQ(apps[1].url, "");
    EXPECT_EQ(apps[1].name, "Blank");

    for (const char* text : {R"({"crossPromo": []})", R"({"crossPromo": {"url": "https://a"}})", "{}"}) {
        auto other = RemoteConfig::Parse(text);
        ASSERT_TRUE(other) << text;
        EXPECT_FALSE(other->HasCrossPromo()) << text;
        EXPECT_TRUE(other->CrossPromo().empty()) << text;
    }
}

}  // namespace
