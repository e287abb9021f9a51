/*
 * Plays levels of the launched game to an ending and checks what follows: adverts, coins,
 * analytics lines, dialogs, saved state and the next level. A flow test launches with Start, ends
 * the level through EndGame, closes the advert if one is due, and then runs frames until the game
 * holds the model's new level. The order matters because the next level is held back while an
 * advert is up. The model, the game and the SDK overlays are reached through global accessors, so
 * tests that loop over cases rebuild the fixture for each case.
 */
#include "AppHarness.h"

#include "content/LevelData.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/SdkOverlay.h"
#include "services/MoxaWRewardedAdsService.h"

#include <nlohmann/json.hpp>

namespace {

using namespace app_test;
using End = GameController::GameEnd;
using MoxaP::SdkOverlay;

class GameFlow : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // With true the flow goes on after a loss without a test choosing anything, and the level
        // is retried. A test that wants to choose must set it to false after SetUp, since SetUp
        // puts it back.
        GameController::interimFailedAnswer = true;
    }
    // Starts at `level` with short adverts that wait for their close button.
    void Start(int level = 1, const std::string& sdk = "") {
        // The start level has to be set before Launch, which builds the first level from it. Extra
        // SDK settings are joined on with a comma, so "noFill=true" gives
        // "interstitialLength=0.2,rewardedLength=0.2,noFill=true".
        PlayScene::SetStartLevel(level);
        ASSERT_TRUE(
            Launch(Options({{"sdk", "interstitialLength=0.2,rewardedLength=0.2" + (sdk.empty() ? "" : "," + sdk)}})));
        Frames(2);
        // Counts the lines written during start-up as already seen, so the first NewEvents call
        // returns only what the test itself caused.
        seen = Events().size();
    }
    GameController& C() { return *GameController::Instance(); }
    GameModel& M() { return *GameController::Model(); }
    ControllerModel& App() { return *Controller::Model(); }
    // Gives -1 while the model has no level, so a wait for a real level number simply goes on.
    int Level() { return M().CurrentLevel() ? M().CurrentLevel()->level : -1; }

    // "name{param=value,...}" of every analytics line written so far.
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        std::ifstream in(MoxaP::Analytics::File());
        for (std::string l; std::getline(in, l);) {
            // The ordered JSON type keeps the parameters in the order they were written, which the
            // expected strings rely on; the plain type would sort them by key. Strings go in
            // without quotes and other values as their JSON text, so {"a":"x","b":2} becomes
            // {a=x,b=2}.
            auto j = nlohmann::ordered_json::parse(l);
            std::string s = j["event"].get<std::string>() + "{";
            bool first = true;
            for (auto& [k, v] : j["params"].items()) {
                s += (first ? "" : ",") + k + "=" + (v.is_string() ? v.get<std::string>() : v.dump());
                first = false;
            }
            out.push_back(s + "}");
        }
        return out;
    }
    std::vector<std::string> NewEvents() {
        auto all = Events();
        // Returns the tail behind the seen count and then moves the count on: with 5 seen and 7
        // written it gives 2 lines, and an immediate second call gives none. The min keeps the
        // start iterator inside the list if the file now holds fewer lines than were seen.
        std::vector<std::string> out(all.begin() + std::min(seen, all.size()), all.end());
        seen = all.size();
        return out;
    }
    // Frames until an advert overlay is up; it is closed once its countdown ends.
    SdkOverlay* WaitForAdvert(int frames = 300) {
        // The result of the wait is not checked here: when no overlay comes within the given
        // frames the method returns null, and callers assert on that.
        RunUntil([] { return MoxaP::Sdk::TopOverlay() != nullptr; }, frames);
        return MoxaP::Sdk::TopOverlay();
    }
    void CloseAdvert(SdkOverlay* ad) {
        // Closing before the countdown has ended counts as leaving early, which for a rewarded
        // advert means no reward, so the wait must come first.
        ASSERT_TRUE(RunUntil([&] { return ad->Completed(); }, 120));
        ad->Close();
    }
    bool NextLevelReady(int level) {
        // The game plays the model's new level, not the stopped one.
        return RunUntil(
            [&] {
                ::Game* g = GameController::Game();
                // The level number alone would be true too early. The model moves on while the
                // advert is still up and the game keeps the old level's data, so the two pointers
                // must match and the game must be ready as well.
                return Level() == level && g->LevelData() == M().CurrentLevel() && g->IsReadyToStart();
            },
            400);
    }
    size_t seen = 0;
};

TEST_F(GameFlow, AWinPaysTheRewardShowsThePostLevelAdvertThenStartsTheNextLevel) {
    Start(1);
    int coins = App().ResCoins.Amount();
    C().EndGame(End::WIN);
    EXPECT_FALSE(GameController::Game()->IsRunning());  // play stops in the verdict's frame
    // No frame has run since EndGame, so the reward must be paid inside that call and not after
    // the advert.
    EXPECT_EQ(App().ResCoins.Amount(), coins + 10);
    SdkOverlay* ad = WaitForAdvert();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->kind, SdkOverlay::Kind::INTERSTITIAL);
    EXPECT_EQ(ad->placement, "post_level");
    // Game time stands still under the advert. The matching check for 1 after closing makes sure
    // that the next level does not start frozen.
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_NE(GameController::Game()->LevelData(), M().CurrentLevel());  // the next level waits for the advert
    CloseAdvert(ad);
    ASSERT_TRUE(NextLevelReady(2));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(NewEvents(), (std::vector<std::string>{
                               "missionCompleted{isTutorial=false,missionID=1,missionStartedType=new}",
                               "missionStarted{isTutorial=false,missionID=2,missionStartedType=new}",
                           }));
    // Every level gives mystery points: the mystery dialog is asked for and the stored level moved on.
    EXPECT_EQ(C().RequestedDialogs(), std::vector<std::string>{"LevelCompletedMystery"});
    EXPECT_EQ(App().Level(), 2);
    EXPECT_EQ(App().CurrentMystery()->pointsCollected, 5);
}

// A win adds the level's points to what the mystery object had collected, and they are saved.
TEST_F(GameFlow, MysteryPointsAddToWhatWasCollected) {
    Start(1);
    ASSERT_NE(App().CurrentMystery(), nullptr);
    App().CurrentMystery()->pointsCollected = 3;
    auto mystery = App().CurrentMystery();
    C().EndGame(End::WIN);
    // The points are not expected at once, so frames run until the value leaves 3. A timeout needs
    // no check of its own, because the comparison with 8 below would then fail.
    RunUntil([&] { return mystery->pointsCollected != 3; }, 300);
    EXPECT_EQ(mystery->pointsCollected, 3 + 5);
    auto stored = nlohmann::json::parse(PlayerPrefs::Default().GetString("save"));
    EXPECT_EQ(stored["mystery"][0]["pointsCollected"], 8);
}

TEST_F(GameFlow, ALossShowsTheFailAdvertAtTheThresholdAndRetriesTheLevel) {
    Start(2);
    C().EndGame(End::LOSE, LoseCause::CUT_LIMIT);
    // The failure is counted inside EndGame, and this first one is already enough to bring the
    // advert.
    EXPECT_EQ(M().LevelFailedCount, 1);
    SdkOverlay* ad = WaitForAdvert();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->placement, "fail");
    CloseAdvert(ad);
    ASSERT_TRUE(NextLevelReady(2));
    EXPECT_EQ(
        NewEvents(),
        (std::vector<std::string>{
            "missionFailed{isTutorial=false,missionID=2,missionStartedType=new,failType=fail,failReason=cutLimit}",
            "missionStarted{isTutorial=false,missionID=2,missionStartedType=retry}",
        }));
    EXPECT_EQ(C().RequestedDialogs(), std::vector<std::string>{"LevelFailed"});
}

TEST_F(GameFlow, SkippingAFailedLevelCostsARewardedAdvertWatchedToItsEnd) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        // The test framework calls SetUp and TearDown once per test, so each pass swaps the
        // fixture by hand. The calls stay paired: the first TearDown ends the framework's own
        // SetUp, and the framework's last TearDown ends the final SetUp made here.
        TearDown();
        SetUp();
        GameController::interimFailedAnswer = false;  // the test answers for the dialog
        Start(2);
        C().EndGame(End::LOSE);
        ASSERT_TRUE(RunUntil([&] { return C().WaitsForLevelFailedChoice(); }, 200));
        Frames(140);
        C().OnSkipChosen();
        // The overlay is read without running a frame, so OnSkipChosen has to open the rewarded
        // advert itself.
        SdkOverlay* ad = MoxaP::Sdk::TopOverlay();
        ASSERT_NE(ad, nullptr);
        EXPECT_EQ(ad->kind, SdkOverlay::Kind::REWARDED);
        EXPECT_EQ(ad->placement, "multiplier");
        if (watched)
            CloseAdvert(ad);
        else
            ad->Close();
        // Watched to the end, the skip moves from level 2 to 3; closed early, level 2 is played
        // again.
        ASSERT_TRUE(NextLevelReady(watched ? 3 : 2));
        // The rewarded advert stands for the failure interstitial either way.
        EXPECT_EQ(MoxaP::Sdk::TopOverlay(), nullptr);
        auto events = NewEvents();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), watched ? "missionStarted{isTutorial=false,missionID=3,missionStartedType=skip}"
                                         : "missionStarted{isTutorial=false,missionID=2,missionStartedType=retry}");
    }
}

TEST_F(GameFlow, NoInterstitialAfterARewardedAdvertOrWithInterstitialsOffOrWithoutFill) {
    struct Case {
        const char* name;
        const char* sdk;
        std::function<void()> arrange;
    };
    std::vector<Case> cases{
        {"rewarded watched", "",
         [] {
             // The callback ignores its result, since the case only needs a rewarded advert to
             // have been shown. Show puts the overlay up at once, so it can be closed on the next
             // line.
             MoxaW::Services::MoxaWrapper::RewardedAds().Show([](bool) {}, "multiplier");
             MoxaP::Sdk::TopOverlay()->Close();  // even closed early it counts
         }},
        {"interstitials off", "", [this] { App().Settings().SetHasInterstitials(false); }},
        {"no fill", "noFill=true", [] {}},
        {"offline", "", [] { Reachability::SetOverride(false); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The arranging step needs the running app's services and settings, so it comes after
        // Start. The lack of fill is the exception and goes in as a launch setting.
        Start(1, c.sdk);
        c.arrange();
        Frames(1);
        C().EndGame(End::WIN);
        // Nobody closes an overlay in this loop, so reaching level 2 already shows that no advert
        // held up the flow.
        ASSERT_TRUE(NextLevelReady(2));
        EXPECT_EQ(MoxaP::Sdk::TopOverlay(), nullptr);
    }
}

// After a restart the mission is reported as failed with type retry and without a failReason, then
// started again as midLevelRetry. A mode change rebuilds the same level with no advert and no
// analytics line.
TEST_F(GameFlow, ARestartReplaysTheLevelAfterThePostLevelAdvertAndAModeChangeResetsItQuietly) {
    Start(3);
    C().EndGame(End::RESTART);
    Frames(70);  // 1.3 s of waiting
    EXPECT_EQ(MoxaP::Sdk::TopOverlay(), nullptr);
    SdkOverlay* ad = WaitForAdvert();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->placement, "post_level");
    CloseAdvert(ad);
    ASSERT_TRUE(NextLevelReady(3));
    EXPECT_EQ(NewEvents(), (std::vector<std::string>{
                               "missionFailed{isTutorial=false,missionID=3,missionStartedType=new,failType=retry}",
                               "missionStarted{isTutorial=false,missionID=3,missionStartedType=midLevelRetry}",
                           }));
    // Capturing starts only after the restart has been played through, so the check for "RateUs"
    // covers the mode change alone. The NewEvents call above likewise leaves only the mode
    // change's lines for the next one.
    LogCapture log;
    App().Settings().SetZenMode(true);
    C().EndGame(End::MODE_CHANGE);
    ASSERT_TRUE(NextLevelReady(3));
    // Gives an overlay or analytics line that comes late a chance to show up before the checks
    // that there is none.
    Frames(10);
    EXPECT_EQ(MoxaP::Sdk::TopOverlay(), nullptr);
    EXPECT_TRUE(NewEvents().empty());
    EXPECT_FALSE(log.HasText("RateUs"));
}

TEST_F(GameFlow, WinningAMysteryObjectCompletesItAndReturnsToTheStoredLevel) {
    Start(4, "noFill=true");
    auto mystery = App().MysteryObjects.front();
    mystery->State = MysteryData::MysteryState::UNLOCKED;
    M().SetLevelMystery(mystery->Def->Id, false, GameModel::LevelChangeData::MYSTERY_DIALOG, false);
    // SetLevelMystery only asks for the level, so the win must wait until the mystery level is the
    // current one and the game is ready. Winning earlier would end level 4 instead.
    ASSERT_TRUE(RunUntil(
        [&] { return M().CurrentLevel()->Def->IsMystery() && GameController::Game()->IsReadyToStart(); }, 300));
    LogCapture log;
    C().EndGame(End::WIN);
    ASSERT_TRUE(NextLevelReady(4));
    EXPECT_EQ(mystery->State, MysteryData::MysteryState::COMPLETED);
    EXPECT_TRUE(log.HasText("#GameEnd# COMPLETED MYSTERY OBJECT: " + std::to_string(mystery->Def->Id)));
}

TEST_F(GameFlow, TheRatingPromptFollowsAWonSatisfactionLevelOnce) {
    // Without fill no interstitial can be the top overlay, so the one found once level 4 is ready
    // is the rating prompt. The stored flag carries the number of the won level, 3.
    Start(3, "noFill=true");
    C().EndGame(End::WIN);
    ASSERT_TRUE(NextLevelReady(4));
    ASSERT_NE(MoxaP::Sdk::TopOverlay(), nullptr);
    EXPECT_EQ(MoxaP::Sdk::TopOverlay()->kind, SdkOverlay::Kind::RATING);
    EXPECT_EQ(PlayerPrefs::Default().GetInt("rateUsShownLevel3"), 1);
}

TEST_F(GameFlow, AnUnpooledKnifeWithoutAnOwnedStandInLeavesEachLevelItsOwnKnifeAndUnlocksNothing) {
    Start(1);
    ControllerModel& app = App();
    std::vector<BladeData::BladeState> before;
    for (auto& b : app.BladesOwned) before.push_back(b->State);
    // The current knife cannot be spawned and no other owned knife is unlocked.
    auto bogus = std::make_shared<BladeDef>(*app.CurrentBlade()->Def);
    bogus->Model = "NoSuchKnife";
    app.SetCurrentBlade(std::make_shared<BladeData>(bogus, BladeData::BladeState::UNLOCKED));
    for (auto& b : app.BladesOwned) b->State = BladeData::BladeState::LOCKED;
    LogCapture log;
    // The scene built again, as the app controller hands it over.
    ASSERT_TRUE(Scene::LoadSceneImmediate(PlayScene::NAME));
    // Loading the scene directly skips the app controller, so the test makes the Init call that
    // the controller would make.
    Scene::Active().Find("GameController")->GetComponent<GameController>()->Init();
    EXPECT_EQ(app.CurrentBlade(), nullptr);
    for (auto& b : app.BladesOwned) EXPECT_EQ(b->State, BladeData::BladeState::LOCKED);
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "No owned knife is in the pools"));
    // Even with no current knife the level must become playable, using the knife that its own data
    // names.
    ASSERT_TRUE(RunUntil([] { return GameController::Game()->IsReadyToStart(); }, 300));
}

TEST_F(GameFlow, TheTutorialHintShowsWhilePausedWithoutADialog) {
    Start(1);
    M().SetPaused(true);
    // The tutorial setting has not been touched yet, so this also shows that it is on by default.
    // Once it is switched off, pausing alone no longer brings the hint.
    EXPECT_TRUE(C().TutorialToShow());
    M().SetPaused(false);
    EXPECT_FALSE(C().TutorialToShow());
    App().Settings().SetHasTutorial(false);
    M().SetPaused(true);
    EXPECT_FALSE(C().TutorialToShow());
}

}  // namespace
