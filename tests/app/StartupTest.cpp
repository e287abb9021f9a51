/*
 * Follows start-up from the loading screen to the first playable level, including the back key, a
 * failed load with its retry, and the progress bar. Launch registers the options, loads the first
 * scene and runs frames; the tests then read the controller's model, the log and the active scene.
 * The loading screen test does those steps itself, because it looks at the screen before a frame
 * has run. The last test needs no app and works on LoadingProgress directly.
 */
#include "AppHarness.h"

#include "app/ControllerInit.h"
#include "app/LoadingCurtain.h"
#include "app/LoadingProgress.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace {

using namespace app_test;
namespace fs = std::filesystem;

class Startup_ : public AppFixture {};

TEST_F(Startup_, AReleaseRunWithoutNetworkReachesTheGameFromTheBuiltInTables) {
    EXPECT_EQ(Controller::Model(), nullptr);  // nothing before the controller started
    LogCapture log;
    ASSERT_TRUE(Launch(Options({{"offline", "1"}})));
    ControllerModel* m = Controller::Model();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->DataLoaded());
    // A release run takes its levels from the table "1.0.8", while a development run uses
    // "LEVELS".
    EXPECT_EQ(m->Levels().Defs.size(), BuiltInLevels("1.0.8"));
    EXPECT_EQ(m->Blades().Defs.size(), BuiltInBlades());
    EXPECT_FALSE(log.HasText("Downloading"));
    EXPECT_TRUE(log.HasText("LOADING TEXT: Loading..."));
    EXPECT_TRUE(log.HasText("#Startup# First game-scene frame"));
    EXPECT_EQ(Scene::Active().Name(), PlayScene::NAME);
    // One owner: the game scene is loaded and set up once.
    EXPECT_EQ(log.Count(LogLevel::INFO, "[Slicer]: SetLevel: 1,"), 1);
    EXPECT_FALSE(log.HasText("Init called twice"));
    EXPECT_TRUE(log.HasText("#Controller# GameScene is loaded or loading already"));  // the loader's request
    EXPECT_FALSE(MoxaW::Services::MoxaWrapper::Network().HasInternetConnection());
}

TEST_F(Startup_, ASecondInitWhileLoadingStartsNoNewRequests) {
    ASSERT_TRUE(Launch(Options({{"offline", "1"}})));
    ControllerModel* m = Controller::Model();
    // The two callbacks add different amounts, so the total tells which of them ran: 1 is the
    // first alone, 100 the second alone and 101 both.
    int done = 0;
    ControllerModel::Source source;
    // The launch has finished loading by now, so this call starts a new load, and the next one
    // falls into the middle of it.
    m->Init(source, [&](bool) { ++done; });
    EXPECT_TRUE(m->DataLoading());
    m->Init(source, [&](bool) { done += 100; });  // returns at once
    RunUntil([&] { return !m->DataLoading(); }, 60);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(m->DataLoaded());
}

TEST_F(Startup_, TheBackKeyIsRaisedOncePerPressAndQuitsWhenNoOneTakesIt) {
    ASSERT_TRUE(Launch(Options()));
    int presses = 0;
    // The listener only counts and does not take the press, so the app still quits. It captures a
    // local variable by reference and must therefore be removed before the test returns.
    Controller::Instance()->OnBackPress.Add(this, [&] { ++presses; });
    Input::InjectBack();
    Frames(5);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(quits, 1);
    // An SDK overlay takes the press first.
    MoxaP::Sdk::ShowRatingPrompt();
    Input::InjectBack();
    Frames(2);
    // The listener hears this press too, so the count goes to 2, but the overlay closes on it and
    // no second quit follows.
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(MoxaP::Sdk::TopOverlay(), nullptr);
    Controller::Instance()->OnBackPress.RemoveAll(this);
}

TEST_F(Startup_, UnreadableBuiltInContentShowsAnErrorAndARetryThatRecovers) {
    // Assets whose knife table is empty.
    fs::path assets = folder.Path() / "assets";
    fs::create_directories(assets / "tables");
    // The tables are copied because one of them is emptied below. The template folders are only
    // read, so links to the real ones are enough.
    fs::copy(Paths::AssetsFolder() / "tables", assets / "tables", fs::copy_options::recursive);
    fs::copy(Paths::AssetsFolder() / "sdk", assets / "sdk", fs::copy_options::recursive);
    // The templates too: levels are kept only when their object, tray and knife exist.
    for (const char* templates : {"objects", "knives", "trays"})
        fs::create_directory_symlink(Paths::AssetsFolder() / templates, assets / templates);
    std::ofstream(assets / "tables" / "BLADES.tsv", std::ios::trunc) << "";
    Paths::SetAssetsFolder(assets);
    LogCapture log;
    // The launch is expected to stop at the error, so it gets only 60 frames to reach the game.
    EXPECT_FALSE(Launch(Options({{"offline", "1"}}), 60));
    EXPECT_TRUE(log.Has(LogLevel::ERROR, "The built-in knives table 'BLADES' cannot be used"));
    ControllerInit* screen = Scene::Active().Find("LoadingScreen")->GetComponent<ControllerInit>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->retryButton->GetSceneObject().ActiveSelf());
    EXPECT_NE(screen->errorText->GetText().find("BLADES"), std::string::npos);
    // Loading must have ended, not just shown an error, because Init returns at once while a load
    // is running and the retry would do nothing.
    EXPECT_FALSE(Controller::Model()->DataLoading());

    Paths::SetAssetsFolder({});  // the content is readable again
    screen->retryButton->Press();
    EXPECT_TRUE(RunUntil([] { return GameController::Game() && GameController::Game()->IsReadyToStart(); }, 300));
    EXPECT_EQ(Controller::Model()->Blades().Defs.size(), BuiltInBlades());
}

// From the first frame: the game's name, a bar, the loading text; the bar only moves on with the
// start-up steps, and the screen stays over the game scene until its first level is ready, then
// fades away.
TEST_F(Startup_, TheLoadingScreenShowsTheNameABarAndTheTextFromTheFirstFrameUntilTheGame) {
    // The two SDK delays spread the start-up steps over many frames. Without them the bar could
    // jump to the end and leave too few different values to check.
    std::string first =
        Startup::Register(Options({{"offline", "1"}, {"sdk", "coreDelay=0.2,remoteConfigDelay=0.2"}}), PlayScene::NAME);
    ASSERT_TRUE(Scene::LoadSceneImmediate(first));
    auto* screen = Scene::Active().Find("LoadingScreen")->GetComponent<ControllerInit>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->canvas, nullptr);
    // The canvas lives in the persistent scene, since it has to outlast the loading scene. It is
    // looked up anew on each call because it disappears once the fade is over.
    auto canvas = [] { return Scene::Persistent().Find(std::string(ControllerInit::CANVAS_NAME)); };
    ASSERT_EQ(canvas(), screen->canvas);
    Text* title = screen->canvas->GetTransform().Find("title")->GetSceneObject().GetComponent<Text>();
    EXPECT_EQ(title->GetText(), "Paring");
    std::string early = screen->loadingText->GetText();
    EXPECT_FALSE(early.empty());
    EXPECT_NE(early, "N/A");
    ASSERT_NE(screen->progressBar, nullptr);
    LoadingProgress* bar = screen->progressBar;
    EXPECT_FLOAT_EQ(bar->Shown(), LoadingProgress::START);

    std::vector<float> shown;
    bool uncovered = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // This check comes first: once the canvas is gone, neither its CanvasGroup nor the bar
            // may be read.
            if (!canvas()) return true;
            if (!LoadingCurtain::GameReady() && canvas()->GetComponent<CanvasGroup>()->alpha < 1.0f) uncovered = true;
            shown.push_back(bar->Shown());
            return false;
        },
        600));
    EXPECT_FALSE(uncovered) << "the screen faded before the level was ready";
    EXPECT_TRUE(LoadingCurtain::GameReady());
    ASSERT_GT(shown.size(), 10u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // std::unique drops only equal neighbours, so it counts the different values correctly because
    // the list was just shown to be sorted. More than 3 means the bar really moved in steps.
    EXPECT_GT(std::unique(shown.begin(), shown.end()) - shown.begin(), 3);
    EXPECT_FLOAT_EQ(shown.back(), 1.0f);  // every step done before it went
}

TEST(LoadingProgress_, TheShareFollowsTheStepsAndTheBarNeverGoesBack) {
    using S = LoadingProgress::Steps;
    EXPECT_FLOAT_EQ(LoadingProgress::Fraction({}), LoadingProgress::START);
    EXPECT_FLOAT_EQ(LoadingProgress::Fraction({true, true, 3, true, true, true}), 1.0f);
    // Each entry adds one step to the entry before it, so every share must be strictly larger than
    // the last. The number in third place counts up to 3.
    const S order[] = {{true},
                       {true, true},
                       {true, true, 1},
                       {true, true, 2},
                       {true, true, 3},
                       {true, true, 3, true},
                       {true, true, 3, true, true},
                       {true, true, 3, true, true, true}};
    float last = LoadingProgress::Fraction({});
    for (const S& s : order) {
        float f = LoadingProgress::Fraction(s);
        EXPECT_GT(f, last);
        last = f;
    }
    // A count above 3 is held at 3, so the share cannot pass its limit.
    EXPECT_FLOAT_EQ(LoadingProgress::Fraction({false, false, 9}), LoadingProgress::Fraction({false, false, 3}));

    SceneObject* o = SceneObject::Create("bar");
    auto* bar = o->AddComponent<LoadingProgress>();
    bar->Advance(0.5f, 1.0f / 60.0f);
    float after = bar->Shown();
    EXPECT_GT(after, LoadingProgress::START);
    EXPECT_LT(after, 0.5f);  // it glides
    // 60 steps of 1/60 make one second, enough for the bar to reach its goal of 0.5 exactly.
    for (int i = 0; i < 60; ++i) bar->Advance(0.5f, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(bar->Shown(), 0.5f);
    bar->Advance(0.2f, 1.0f / 60.0f);  // a retry starts over: the bar stays
    EXPECT_FLOAT_EQ(bar->Shown(), 0.5f);
    SceneObject::Destroy(o);
}

}  // namespace
