/*
 * Checks when an interstitial may be shown and how outside values change the rules for it. The
 * tests report events to the pacing (level started, shown, closed, rewarded closed), move a fake
 * clock by hand, and then read the decision and its reason text. Asking and reporting are separate
 * steps, so a test can stop between them, for example with an interstitial still open. The later
 * tests feed in remote values, JSON and command-line overrides, and check both the resulting rules
 * and the warnings logged.
 */
#include "platform/sdk/InterstitialPacing.h"
#include "platform/sdk/SdkConfig.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using MoxaP::InterstitialPacing;

// The pacing over a clock the test moves by hand.
class Pacing : public testing::Test {
protected:
    // Declared before pacing because members are initialised in this order and the clock lambda
    // reads it through this. Tests move time by adding to it.
    double now = 1000.0;
    InterstitialPacing pacing{InterstitialPacing::Rules{}, [this] { return now; }};

    // Shows one when allowed and closes it `length` seconds later; whether it showed.
    bool Ask(double length = 5.0) {
        // A refusal returns before anything is reported or the clock moves, so a failed ask leaves
        // the state as it was.
        if (!pacing.Decide().show) return false;
        pacing.OnInterstitialShown();
        // Time passes between shown and closed, so a gap wrongly counted from the showing would
        // give a different answer.
        now += length;
        pacing.OnInterstitialClosed();
        return true;
    }
};

TEST_F(Pacing, DefaultsAreFromLevelThreeFortyFiveSecondsApartTwentyASession) {
    const auto& r = pacing.GetRules();
    EXPECT_EQ(r.firstLevel, 3);
    EXPECT_FLOAT_EQ(r.minGapSeconds, 45.0f);
    EXPECT_EQ(r.sessionCap, 20);
}

TEST_F(Pacing, NoneBeforeTheFirstLevelHasStarted) {
    // The clock already stands at 1000, yet a session without a reported level is refused.
    EXPECT_FALSE(Ask());  // no level reported yet
    for (int level : {1, 2}) {
        pacing.OnLevelStarted(level);
        auto d = pacing.Decide();
        EXPECT_FALSE(d.show) << level;
        EXPECT_EQ(d.reason, "level " + std::to_string(level) + " is before level 3");
    }
    pacing.OnLevelStarted(3);
    EXPECT_TRUE(Ask());
}

TEST_F(Pacing, TheGapCountsFromTheCloseOfTheLastInterstitial) {
    pacing.OnLevelStarted(5);
    ASSERT_TRUE(Ask(30.0));  // a long advert: the gap starts when it closed
    // Shown at 1000 and closed at 1030, so this is 1074: 74 s after the showing but 44 s after the
    // close. One more second makes exactly 45, which is enough.
    now += 44.0;
    auto d = pacing.Decide();
    EXPECT_FALSE(d.show);
    EXPECT_EQ(d.reason, "44 s since the last interstitial, 45 s needed");
    now += 1.0;
    EXPECT_TRUE(Ask());
}

TEST_F(Pacing, NoneWithinTheGapAfterARewardedAdvert) {
    pacing.OnLevelStarted(5);
    pacing.OnRewardedClosed();
    now += 20.0;
    auto d = pacing.Decide();
    EXPECT_FALSE(d.show);
    EXPECT_EQ(d.reason, "20 s since a rewarded advert, 45 s needed");
    now += 25.0;
    EXPECT_TRUE(Ask());
    // A rewarded advert right after an interstitial pushes the next one further out.
    now += 40.0;
    // The interstitial closed at 1050 and this is 1090. At 1100 its own gap is over (50 s), but
    // the rewarded advert is 10 s old and still blocks; at 1135 both have passed.
    pacing.OnRewardedClosed();
    now += 10.0;
    EXPECT_FALSE(pacing.Decide().show);
    now += 35.0;
    EXPECT_TRUE(pacing.Decide().show);
}

TEST_F(Pacing, TheSessionCapStopsThemAndOneUpBlocksASecond) {
    // The values are first level, gap and cap. With no gap, a refusal below comes from the open
    // interstitial or from the cap.
    pacing.SetRules({0, 0.0f, 2});
    pacing.OnLevelStarted(1);
    // Reported directly and left open. It counts towards the cap, so the one Ask below brings the
    // total to 2.
    pacing.OnInterstitialShown();
    EXPECT_EQ(pacing.Decide().reason, "another interstitial is still up");
    pacing.OnInterstitialClosed();
    EXPECT_TRUE(Ask());
    EXPECT_EQ(pacing.ShownThisSession(), 2);
    // A long wait does not lift the cap.
    now += 10000.0;
    auto d = pacing.Decide();
    EXPECT_FALSE(d.show);
    EXPECT_EQ(d.reason, "the session's cap of 2 is reached");
}

TEST_F(Pacing, AZeroGapAndLevelZeroShowEveryAsk) {
    // No level is reported here: a first level of 0 allows asks even before one starts. Ask(0.0)
    // leaves the clock at 1000, so all ten happen at the same instant.
    pacing.SetRules({0, 0.0f, 1000});
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Ask(0.0)) << i;
}

// Remote values replace the rules; a bad one keeps the rule it would replace and says so.
TEST_F(Pacing, RemoteValuesOverrideAndBadOnesKeepTheDefaultWithAWarning) {
    struct Case {
        std::map<std::string, std::string> remote;
        InterstitialPacing::Rules want;
        std::vector<std::string> warnings;
    };
    // Each bad value is judged by itself, and a key that is absent keeps its default silently. The
    // last case shows that a gap of 0 is a valid value, not a missing one.
    const Case cases[] = {
        {{{"interstitialFirstLevel", "5"}, {"interstitialGap", "30.5"}, {"interstitialCap", "8"}}, {5, 30.5f, 8}, {}},
        {{{"interstitialFirstLevel", "-1"}, {"interstitialGap", "-45"}, {"interstitialCap", "-2"}},
         {3, 45.0f, 20},
         {"interstitialFirstLevel=-1 is not a level from 0 to 10000; the default 3 is used",
          "interstitialGap=-45 is not seconds from 0 to 3600; the default 45 s is used",
          "interstitialCap=-2 is not a count from 0 to 1000; the default 20 is used"}},
        {{{"interstitialFirstLevel", "1e12"}, {"interstitialGap", "99999999"}, {"interstitialCap", "123456789"}},
         {3, 45.0f, 20},
         {"interstitialFirstLevel=1e12", "interstitialGap=99999999", "interstitialCap=123456789"}},
        {{{"interstitialFirstLevel", "three"}, {"interstitialGap", "true"}, {"interstitialCap", "{\"a\":1}"}},
         {3, 45.0f, 20},
         {"interstitialFirstLevel=three", "interstitialGap=true", "interstitialCap={\"a\":1}"}},
        {{{"interstitialFirstLevel", "2.5"}, {"interstitialGap", "nan"}, {"interstitialCap", ""}},
         {3, 45.0f, 20},
         {"interstitialFirstLevel=2.5", "interstitialGap=nan", "interstitialCap= is not"}},
        {{{"interstitialGap", "0"}}, {3, 0.0f, 20}, {}},
    };
    for (const Case& c : cases) {
        // A new pacing for each case, so values accepted in one cannot pass for the defaults in
        // the next.
        InterstitialPacing p{InterstitialPacing::Rules{}, [] { return 0.0; }};
        LogCapture log;
        p.ApplyRemote([&](std::string_view key) -> std::optional<std::string> {
            auto it = c.remote.find(std::string(key));
            // Absent and empty differ: nullopt leaves the rule alone without a warning, while an
            // empty string is a bad value and is reported.
            if (it == c.remote.end()) return std::nullopt;
            return it->second;
        });
        const auto& r = p.GetRules();
        std::string name = c.remote.begin()->first + "=" + c.remote.begin()->second;
        EXPECT_EQ(r.firstLevel, c.want.firstLevel) << name;
        EXPECT_FLOAT_EQ(r.minGapSeconds, c.want.minGapSeconds) << name;
        EXPECT_EQ(r.sessionCap, c.want.sessionCap) << name;
        for (const auto& w : c.warnings) EXPECT_TRUE(log.Has(LogLevel::WARNING, w)) << w;
        if (c.warnings.empty()) {
            EXPECT_FALSE(log.Has(LogLevel::WARNING, "interstitial")) << name;
        }
    }
}

TEST(PacingConfig, SdkJsonAndTheCommandLineSetTheRulesAndRefuseBadValues) {
    LogCapture log;
    MoxaP::SdkConfig c;
    c.ApplyJson(R"({"interstitialFirstLevel": 1, "interstitialGap": 10, "interstitialCap": 4})", "sdk.json");
    // Applied after the JSON, so a good value wins over the file (gap 10 becomes 60). A bad one
    // keeps what the file set, cap 4 and level 1, not the built-in 20 and 3.
    c.ApplyOverrides("interstitialGap=60,interstitialCap=-1,interstitialFirstLevel=x");
    EXPECT_EQ(c.pacing.firstLevel, 1);
    EXPECT_FLOAT_EQ(c.pacing.minGapSeconds, 60.0f);
    EXPECT_EQ(c.pacing.sessionCap, 4);
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "interstitialCap=-1"));
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "interstitialFirstLevel=x"));
}

}  // namespace
