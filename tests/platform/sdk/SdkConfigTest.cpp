#include "platform/sdk/SdkConfig.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A list or an object is no setting's value: it is refused whole, however deep, and the other
// settings of the file still apply.
TEST(SdkConfigJson, ListsAndObjectsAreRefusedHoweverDeep) {
    LogCapture log;
    const int depth = 200000;
    const std::string deep = std::string(depth, '[') + std::string(depth, ']');
    MoxaP::SdkConfig c;
    c.ApplyJson(R"({"fill": )" + deep + R"(, "remoteConfig": ["sdk/other"], "seed": {"a": 1}, "latency": 0.1})",
                "sdk.json");
    EXPECT_FLOAT_EQ(c.interstitialFill, 1.0f);
    EXPECT_EQ(c.remoteConfig, "sdk/remote_config");
    EXPECT_EQ(c.seed, 1u);
    EXPECT_FLOAT_EQ(c.latency, 0.1f);
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "sdk.json: 'fill' is a list, not a single value"));
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "sdk.json: 'remoteConfig' is a list, not a single value"));
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "sdk.json: 'seed' is an object, not a single value"));
}

}  // namespace
