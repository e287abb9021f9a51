/*
 * Checks the rating prompt, the consent prompt, the privacy option and the cross-promotion through
 * the overlays the SDK puts up. A test triggers a service, looks at the top overlay, answers it
 * with Choose() and then inspects the preferences or the addresses that were opened. Addresses go
 * to a recording opener instead of a browser. Several tests drop the loaded preferences or restart
 * the SDK to prove that an answer was stored and not merely remembered.
 */
#include "ServicesFixture.h"

#include "platform/sdk/SdkTexts.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

using namespace services_test;

class RatingPrivacy : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Returning true reports the address as opened. The lambda holds `this`, so it must not
        // stay installed after the fixture is gone.
        MoxaP::Sdk::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // Removed first, so the SDK keeps no pointer to this fixture once the test ends.
        MoxaP::Sdk::SetUrlOpener(nullptr);
        ServicesFixture::TearDown();
    }
    std::vector<std::string> opened;
};

TEST_F(RatingPrivacy, TheAutomaticPromptAsksOncePerChosenLevelAndOnlyOnline) {
    Start();
    Frames(2);
    // The fixture's chosen levels are 3 and 10, so level 4 brings no prompt even though the
    // network is up.
    rateUs->Show(4);
    EXPECT_EQ(MoxaP::Sdk::TopOverlay(), nullptr);

    Reachability::SetOverride(false);
    Frames(1);
    rateUs->Show(3);
    EXPECT_EQ(MoxaP::Sdk::TopOverlay(), nullptr);
    EXPECT_FALSE(rateUs->WasOffered(3));  // not shown, so not marked

    Reachability::SetOverride(true);
    Frames(1);
    // The offline attempt left level 3 unmarked, which is why the same level can still ask now.
    rateUs->Show(3);
    ASSERT_NE(MoxaP::Sdk::TopOverlay(), nullptr);
    EXPECT_EQ(MoxaP::Sdk::TopOverlay()->kind, MoxaP::SdkOverlay::Kind::RATING);
    EXPECT_TRUE(rateUs->WasOffered(3));
    // The mark is one preference per level, with the level number at the end of the key.
    EXPECT_EQ(PlayerPrefs::Default().GetInt("rateUsShownLevel3"), 1);
    EXPECT_TRUE(MoxaP::Sdk::TopOverlay()->Choose("rate"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://paring.example/store"});
    // Level 3 is now marked and the player has rated, and either is enough to keep the prompt
    // away.
    rateUs->Show(3);
    EXPECT_EQ(MoxaP::Sdk::TopOverlay(), nullptr);
}

TEST_F(RatingPrivacy, AfterRateNowThePromptDoesNotComeBackAndTheMenuGoesToTheStore) {
    Start();
    Frames(2);
    rateUs->Show(3);
    ASSERT_NE(MoxaP::Sdk::TopOverlay(), nullptr);
    EXPECT_TRUE(MoxaP::Sdk::TopOverlay()->Choose("rate"));
    EXPECT_TRUE(MoxaP::Sdk::HasRated());
    // Choosing "rate" has already opened the store once. Clearing the list leaves only the address
    // opened by the menu below.
    opened.clear();
    // A later chosen level: marked as offered, but the player has rated.
    rateUs->Show(10);
    EXPECT_EQ(MoxaP::Sdk::TopOverlay(), nullptr);
    EXPECT_TRUE(rateUs->WasOffered(10));
    // The menu's button takes the player to the store instead of asking again.
    rateUs->Show();
    EXPECT_EQ(MoxaP::Sdk::TopOverlay(), nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://paring.example/store"});
    // Kept over a restart.
    PlayerPrefs::ResetDefault();
    // With the loaded preferences dropped, the rating can only be found if it was saved.
    EXPECT_TRUE(MoxaP::Sdk::HasRated());
}

TEST_F(RatingPrivacy, NotNowLeavesTheLaterPromptsAndThePromptsFollowTheAppsTexts) {
    Start();
    Frames(2);
    // The body text has no entry on purpose, so that the fallback to the built-in English is seen
    // next to the translated title.
    std::map<std::string, std::string> texts{{"sdk_rating_title", "Нравится игра?"}, {"sdk_rating_later", "Не сейчас"}};
    // The lookup refers to the local map, so it is removed at the end of the test, before the map
    // is destroyed.
    MoxaP::SdkTexts::SetLookup([&texts](std::string_view key) -> std::optional<std::string> {
        auto it = texts.find(std::string(key));
        if (it == texts.end()) return std::nullopt;
        return it->second;
    });
    rateUs->Show(3);
    MoxaP::SdkOverlay* prompt = MoxaP::Sdk::TopOverlay();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->ShownTitle(), "Нравится игра?");
    EXPECT_EQ(prompt->ShownBody(), "Rate it in the store") << "a key the app lacks keeps the English text";
    EXPECT_EQ(prompt->ShownLabel(1), "Не сейчас");
    // The texts follow a change while the prompt is up.
    texts["sdk_rating_title"] = "Gefällt dir das Spiel?";
    // The prompt looks its text up on each call and keeps no copy from when it opened, so the new
    // title shows without reopening.
    EXPECT_EQ(prompt->ShownTitle(), "Gefällt dir das Spiel?");
    EXPECT_TRUE(prompt->Choose("later"));
    EXPECT_FALSE(MoxaP::Sdk::HasRated());
    // "Later" marks nothing as rated, so the next chosen level, 10, asks again.
    rateUs->Show(10);
    EXPECT_NE(MoxaP::Sdk::TopOverlay(), nullptr);
    MoxaP::SdkTexts::SetLookup(nullptr);
}

TEST_F(RatingPrivacy, ConsentIsKeptInThePreferencesAndDecidesThePrivacyOption) {
    MoxaP::SdkConfig config = QuickConfig();
    config.consentPrompt = true;
    Start(config);
    // Separate from the service that Start() attaches. It lives through the restart below and
    // still answers from the stored consent.
    MoxaWPrivacyService privacy;
    ASSERT_NE(MoxaP::Sdk::TopOverlay(), nullptr);
    EXPECT_EQ(MoxaP::Sdk::TopOverlay()->kind, MoxaP::SdkOverlay::Kind::CONSENT);
    EXPECT_FALSE(privacy.ShouldShowPrivacyPolicyOption());
    EXPECT_TRUE(MoxaP::Sdk::TopOverlay()->Choose("personalised"));
    EXPECT_TRUE(privacy.ShouldShowPrivacyPolicyOption());
    PlayerPrefs::ResetDefault();  // read back from the file
    EXPECT_EQ(MoxaP::Sdk::GetConsentState(), MoxaP::Sdk::ConsentState::PERSONALISED);

    // Answered: the next start does not ask again.
    TearDown();
    SetUp();
    // Written after SetUp, which resets the preferences, and before Start, which decides whether
    // to ask.
    PlayerPrefs::Default().SetInt(MoxaP::Sdk::CONSENT_KEY, 4);
    Start(config);
    EXPECT_EQ(MoxaP::Sdk::TopOverlay(), nullptr);
    EXPECT_FALSE(privacy.ShouldShowPrivacyPolicyOption());  // undetermined
    // The same service object changes its answer without a new start, so it reads the stored state
    // each time it is asked.
    PlayerPrefs::Default().SetInt(MoxaP::Sdk::CONSENT_KEY, 1);
    EXPECT_TRUE(privacy.ShouldShowPrivacyPolicyOption());
    privacy.ShowPrivacySettings();
    ASSERT_NE(MoxaP::Sdk::TopOverlay(), nullptr);
    EXPECT_TRUE(MoxaP::Sdk::TopOverlay()->Choose("policy"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://paring.example/privacy"});
}

TEST_F(RatingPrivacy, CrossPromotionOpensAnAppOnlineAndThePopupOffline) {
    Start();
    Frames(2);
    bool closed = false;
    MoxaWrapper::MoreApps().Show("Main", [&] { closed = true; });
    ASSERT_NE(MoxaP::Sdk::TopOverlay(), nullptr);
    ASSERT_FALSE(MoxaP::Sdk::TopOverlay()->choices.empty());
    // The id of a choice is the address it opens, so the same string is expected in `opened`.
    std::string first = MoxaP::Sdk::TopOverlay()->choices.front().id;
    EXPECT_TRUE(MoxaP::Sdk::TopOverlay()->Choose(first));
    EXPECT_TRUE(closed);
    EXPECT_EQ(opened, std::vector<std::string>{first});
    // Only web addresses are opened.
    EXPECT_FALSE(MoxaP::Sdk::OpenUrl("file:///etc/passwd"));
    // The refused address never reached the opener, so the count is still the one from the chosen
    // app.
    EXPECT_EQ(opened.size(), 1u);

    Reachability::SetOverride(false);
    Frames(1);
    closed = false;
    MoxaWrapper::MoreApps().Show("Main", [&] { closed = true; });
    // Offline there is no SDK overlay, and the closing callback has not run either.
    EXPECT_EQ(MoxaP::Sdk::TopOverlay(), nullptr);
    EXPECT_FALSE(closed);
}

// The menu's cross-promotion button shows only while the remote configuration names apps.
TEST_F(RatingPrivacy, AppsToPromoteComeOnlyFromTheFetchedRemoteConfiguration) {
    auto config = QuickConfig();
    config.remoteConfigDelay = 0.5f;
    // Five frames of 1/60 s are about 0.08 s, well short of the 0.5 s delay, so the configuration
    // cannot have arrived yet. The 60 frames allowed below make a full second.
    Start(config, 5);
    EXPECT_FALSE(MoxaWrapper::MoreApps().HasAppsToShow());  // not fetched yet
    ASSERT_TRUE(RunUntil([] { return MoxaP::Sdk::IsRemoteConfigFetched(); }, 60));
    EXPECT_TRUE(MoxaWrapper::MoreApps().HasAppsToShow());  // the shipped configuration names two

    // A configuration whose list holds nothing usable names no app.
    MoxaP::Sdk::Shutdown();
    const std::filesystem::path assets = Paths::AssetsFolder();
    ScratchFolder remote;
    std::filesystem::create_directories(remote.Path() / "sdk");
    // The first entry is an object without an address and the second is not an object, so neither
    // counts as an app.
    std::ofstream(remote.Path() / "sdk" / "remote_config.json") << R"({"crossPromo": [{"name": "No address"}, 7]})";
    Paths::SetAssetsFolder(remote.Path());
    MoxaP::Sdk::Configure(QuickConfig());
    MoxaP::Sdk::Initialize();
    RunUntil([] { return MoxaP::Sdk::IsRemoteConfigFetched(); }, 30);
    // Put back before the ASSERT, because a failing ASSERT leaves the test at once and later tests
    // would then look for assets in a deleted folder.
    Paths::SetAssetsFolder(assets);
    ASSERT_TRUE(MoxaP::Sdk::IsRemoteConfigFetched());
    EXPECT_FALSE(MoxaWrapper::MoreApps().HasAppsToShow());
}

}  // namespace
