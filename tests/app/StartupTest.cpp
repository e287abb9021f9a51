#include "AppHarness.h"

#include "app/ControllerInit.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/ui/Button.h"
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
    int done = 0;
    ControllerModel::Source source;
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
    Controller::Instance()->OnBackPress.Add(this, [&] { ++presses; });
    Input::InjectBack();
    Frames(5);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(quits, 1);
    // An SDK overlay takes the press first.
    MoxaP::Sdk::ShowRatingPrompt();
    Input::InjectBack();
    Frames(2);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(MoxaP::Sdk::TopOverlay(), nullptr);
    Controller::Instance()->OnBackPress.RemoveAll(this);
}

TEST_F(Startup_, UnreadableBuiltInContentShowsAnErrorAndARetryThatRecovers) {
    // Assets whose knife table is empty.
    fs::path assets = folder.Path() / "assets";
    fs::create_directories(assets / "tables");
    fs::copy(Paths::AssetsFolder() / "tables", assets / "tables", fs::copy_options::recursive);
    fs::copy(Paths::AssetsFolder() / "sdk", assets / "sdk", fs::copy_options::recursive);
    // The templates too: levels are kept only when their object, tray and knife exist.
    for (const char* templates : {"objects", "knives", "trays"})
        fs::create_directory_symlink(Paths::AssetsFolder() / templates, assets / templates);
    std::ofstream(assets / "tables" / "BLADES.tsv", std::ios::trunc) << "";
    Paths::SetAssetsFolder(assets);
    LogCapture log;
    EXPECT_FALSE(Launch(Options({{"offline", "1"}}), 60));
    EXPECT_TRUE(log.Has(LogLevel::ERROR, "The built-in knives table 'BLADES' cannot be used"));
    ControllerInit* screen = Scene::Active().Find("LoadingCanvas")->GetComponent<ControllerInit>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->retryButton->GetSceneObject().ActiveSelf());
    EXPECT_NE(screen->errorText->GetText().find("BLADES"), std::string::npos);
    EXPECT_FALSE(Controller::Model()->DataLoading());

    Paths::SetAssetsFolder({});  // the content is readable again
    screen->retryButton->Press();
    EXPECT_TRUE(RunUntil([] { return GameController::Game() && GameController::Game()->IsReadyToStart(); }, 300));
    EXPECT_EQ(Controller::Model()->Blades().Defs.size(), BuiltInBlades());
}

}  // namespace
