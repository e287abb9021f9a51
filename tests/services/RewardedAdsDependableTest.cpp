/*
 * Checks interface elements whose visibility depends on rewarded adverts or on the consent state.
 * Elements are built on bare scene objects with counters on their show and hide lists, then the
 * conditions are changed one at a time: the predicate, the adverts switch, the network. One test
 * follows an advert from the press of a button to the answer, and the last runs the privacy links
 * through four consent states. Adverts must be ready before an element is shown, so the advert
 * tests wait for them first.
 */
#include "ServicesFixture.h"

#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "services/PrivacySettingsManager.h"
#include "services/RewardedAdsButton.h"
#include "services/RewardedAdsDependable.h"

namespace {

using namespace services_test;

// Stands in for a concrete button and records each answer, so a test sees both the value and how
// often it came.
class SkipButton : public RewardedAdsButton {
public:
    std::vector<bool> answers;
    void OnRewardedAdsResult(bool ok) override { answers.push_back(ok); }
};

class RewardedAdsDependableTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        Reachability::SetOverride(true);
    }
    void TearDown() override {
        Reachability::SetOverride(std::nullopt);
        ServicesFixture::TearDown();
    }
    // Button is added before T, so it is already on the object when T arrives. The callbacks hold
    // references to the caller's counters, which must live as long as the element can still show
    // or hide.
    template <typename T>
    T* Element(int& shows, int& hides) {
        SceneObject* o = SceneObject::Create("Element");
        o->AddComponent<Button>();
        auto* d = o->AddComponent<T>();
        d->RegisterOnShow([&] { ++shows; });
        d->RegisterOnHide([&] { ++hides; });
        return d;
    }
};

TEST_F(RewardedAdsDependableTest, TheElementIsThereExactlyWhileARewardedAdvertCanBeShown) {
    Start();
    ASSERT_TRUE(WaitForAdverts());
    Engine::Step(DT);
    int shows = 0, hides = 0;
    auto* d = Element<RewardedAdsDependable>(shows, hides);
    d->Show();
    EXPECT_TRUE(d->GetSceneObject().ActiveSelf());
    EXPECT_EQ(shows, 1);

    // Its own predicate says no: hidden, and the hide list runs.
    d->SetExternalPredicate([] { return false; });
    d->Show();
    EXPECT_FALSE(d->GetSceneObject().ActiveSelf());
    EXPECT_EQ(hides, 1);
    // A null predicate lifts the extra condition, leaving only the advert's own availability.
    d->SetExternalPredicate(nullptr);
    d->Show();
    EXPECT_TRUE(d->GetSceneObject().ActiveSelf());

    // Adverts switched off: hidden; on again: back.
    MoxaWrapper::ToggleAds();
    // Show() is not called after the toggle, so the element itself must follow the change of the
    // adverts switch.
    EXPECT_FALSE(d->GetSceneObject().ActiveSelf());
    MoxaWrapper::ToggleAds();
    EXPECT_TRUE(d->GetSceneObject().ActiveSelf());

    // No connection: hidden without running either list; back when it returns.
    int showsBefore = shows, hidesBefore = hides;
    Reachability::SetOverride(false);
    // The network change is noticed while frames run, so up to five are allowed. The result is
    // ignored because the next line checks the same condition.
    RunUntil([&] { return !d->GetSceneObject().ActiveSelf(); }, 5);
    EXPECT_FALSE(d->GetSceneObject().ActiveSelf());
    EXPECT_EQ(shows, showsBefore);
    EXPECT_EQ(hides, hidesBefore);
    Reachability::SetOverride(true);
    RunUntil([&] { return d->GetSceneObject().ActiveSelf(); }, 5);
    EXPECT_TRUE(d->GetSceneObject().ActiveSelf());
}

TEST_F(RewardedAdsDependableTest, AButtonShowsTheAdvertAndHandsTheAnswerOn) {
    Start();
    ASSERT_TRUE(WaitForAdverts());
    Engine::Step(DT);
    int shows = 0, hides = 0;
    auto* button = Element<SkipButton>(shows, hides);
    button->Show();
    ASSERT_TRUE(button->GetSceneObject().ActiveSelf());
    button->rvButton->Press();
    ASSERT_NE(MoxaP::Sdk::TopOverlay(), nullptr);
    EXPECT_EQ(MoxaP::Sdk::TopOverlay()->placement, RewardedAdsButton::LOCATION);
    // Watched to the end, then closed: a reward, handed to the concrete button.
    ASSERT_TRUE(RunUntil([] { return MoxaP::Sdk::TopOverlay() && MoxaP::Sdk::TopOverlay()->Completed(); }, 300));
    MoxaP::Sdk::TopOverlay()->Close();
    // Comparing the whole list also proves that the answer came exactly once.
    EXPECT_EQ(button->answers, std::vector<bool>{true});
}

TEST_F(RewardedAdsDependableTest, PrivacyLinksFollowTheConsent) {
    Start();
    SceneObject* screen = SceneObject::Create("Settings");
    // Inactive while it is being built, so that each SetActive(true) in the loop is a real
    // activation.
    screen->SetActive(false);
    auto make = [&](const char* name) { return SceneObject::Create(name, screen)->AddComponent<Button>(); };
    auto* terms = make("Terms");
    auto* policy = make("Policy");
    auto* settings = make("PrivacySettings");
    auto* links = screen->AddComponent<PrivacySettingsManager>();
    links->btnTermsOfUse = terms;
    links->btnPrivacyPolicy = policy;
    links->btnPrivacySettings = settings;
    struct Case {
        MoxaP::Sdk::ConsentState state;
        bool settingsShown;
    };
    for (Case c :
         {Case{MoxaP::Sdk::ConsentState::PERSONALISED, true}, Case{MoxaP::Sdk::ConsentState::NON_PERSONALISED, true},
          Case{MoxaP::Sdk::ConsentState::NO_ANSWER, false}, Case{MoxaP::Sdk::ConsentState::NOT_APPLICABLE, false}}) {
        // The consent is set while the screen is hidden, because the links are expected to be
        // right as soon as the screen becomes active.
        MoxaP::Sdk::SetConsentState(c.state);
        screen->SetActive(true);
        EXPECT_EQ(settings->GetSceneObject().ActiveSelf(), c.settingsShown) << static_cast<int>(c.state);
        // The settings button and the two plain links exclude each other: PERSONALISED shows only
        // the settings button, NO_ANSWER only the two links.
        EXPECT_EQ(terms->GetSceneObject().ActiveSelf(), !c.settingsShown);
        EXPECT_EQ(policy->GetSceneObject().ActiveSelf(), !c.settingsShown);
        // Hidden again so that the next case goes through a new activation.
        screen->SetActive(false);
    }
}

}  // namespace
