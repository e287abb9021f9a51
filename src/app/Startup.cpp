/*
 * Turns the command line into the app's start state and builds the first scene from it.
 * AddCommandLineOptions declares the options; Register reads them into the shared StartState,
 * configures the SDK and registers the scene builder, which runs later, when the init scene loads,
 * and reads the same state. A request for the game scene is redirected to the init scene, whose
 * controller then loads the game. A listener on scene loads measures the time from launch to the
 * first game frame shown.
 */
#include "app/Startup.h"

#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "app/AppTexts.h"
#include "app/ControllerInit.h"
#include "app/Loader.h"
#include "app/NoInternetPopup.h"
#include "app/UiFactory.h"
#include "gameplay/Audio.h"
#include "gameplay/Controller.h"
#include "gameplay/PlayScene.h"
#include "platform/app/App.h"
#include "platform/app/AppOptions.h"
#include "platform/app/CommandLine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "platform/net/Reachability.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/CrashReport.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/MoxaWrapper.h"
#include "services/NoInternetHUD.h"
#include "ui/ButtonBase.h"

#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

struct StartState {
    Clock::time_point launch = Clock::now();
    ControllerModel::Source source;
    bool timed = false;
    // The developer options asked for on the command line, written into the store for the run.
    int devLevels = -1, download = -1;
};

// Built on first use, which also sets its launch time; MarkLaunch overwrites that with the moment
// it is called.
StartState& S() {
    static StartState s;
    return s;
}

void BuildInitScene() {
    SceneObject* app = SceneObject::Create("Controller");
    SceneObject::DontDestroyOnLoad(app);
    auto* audio = app->AddComponent<Audio>();
    audio->source = app->AddComponent<AudioSource>();
    audio->tap = AudioClip::LoadAsset("sounds/tap.wav");
    auto* controller = app->AddComponent<Controller>();
    controller->audioPlayer = audio;
    controller->contentSource = S().source;
    auto model = std::make_unique<ControllerModel>(PlayerPrefs::Default());
    // Done before SetModel, so the controller receives a model whose settings already hold the
    // run's options. A value of -1 leaves the stored setting alone.
    if (S().source.developmentBuild) {
        // The run's own developer options go into the store the model reads.
        if (S().devLevels >= 0) model->Settings().SetUseDevLevels(S().devLevels == 1);
        if (S().download >= 0) model->Settings().SetUseDownload(S().download == 1);
    }
    // Must come before ControllerInit::Build, whose early loading text asks the model for the
    // start language and would otherwise use the system's.
    controller->SetModel(std::move(model));
    // Every game button answers a tap with the controller's sound and haptic.
    ButtonBase::SetTapFeedback([] { Controller::ButtonTap(); });

    // An existing wrapper is kept, so loading this scene again does not create a second set of
    // services.
    if (!MoxaW::Services::MoxaWrapper::Instance()) AppServices::Create();

    SceneObject* screen = SceneObject::Create("LoadingScreen");
    ControllerInit::Build(*screen);
    auto* loader = screen->AddComponent<Loader>();
    loader->mainSceneName = Controller::GAME_SCENE;
}

// Logs, once per run, the time from launch to the first frame of the game scene the player sees:
// the frame the scene renders, marked once its picture is swapped to the window.
void TimeFirstGameFrame(Scene& scene) {
    if (S().timed || scene.Name() != PlayScene::NAME) return;
    // Set when the measurement is armed, not when it ends, so another load of the game scene
    // cannot add a second stage. Register clears it for a new run.
    S().timed = true;
    static int stage = 0;
    // The id is known only once AddStage has returned, so it sits in a static that the callback
    // can read later to remove itself.
    stage = Engine::AddStage(FrameStage::RENDER, [] {
        Engine::RemoveStage(stage);
        static Event<>::ListenerId shown = 0;
        // Added from within the render stage, so the next frame shown is one for which the game
        // scene was already rendering. It fires once, then removes itself and ends the headless
        // pacing that Register switched on.
        shown = App::OnFrameShown().Add([] {
            App::OnFrameShown().Remove(shown);
            App::PaceHeadless(false);
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - S().launch).count();
            // Adding 0.5 before the cast rounds to the nearest whole number: 1234.6 is logged as
            // 1235.
            Log::Info("#Startup# First game-scene frame " + std::to_string(static_cast<int>(ms + 0.5)) +
                      " ms after launch");
        });
    });
}

}  // namespace

void Startup::MarkLaunch() {
    S().launch = Clock::now();
}

void Startup::AddCommandLineOptions() {
    CommandLine::AddOption("dev", "", "behave as a development build (developer store, developer panel)");
    CommandLine::AddOption("dev-levels", "", "with --dev: read the development level and knife sheets");
    CommandLine::AddOption("download", "", "with --dev: download the production sheets");
    CommandLine::AddOption("content-url", "URL", "base address of the spreadsheet proxy", [](const std::string& url) {
        const bool web =
            (url.rfind("http://", 0) == 0 && url.size() > 7) || (url.rfind("https://", 0) == 0 && url.size() > 8);
        return web ? std::string() : std::string("an http:// or https:// address");
    });
    CommandLine::AddOption("content-timeout", "SECONDS", "download timeout of each content sheet (default 15)",
                           CommandLine::WholeNumber(1, 120, "a number of seconds"));
    CommandLine::AddOption("offline", "", "report no network connection");
    CommandLine::AddOption("sdk", "KEY=VALUE[,KEY=VALUE]", "publisher SDK settings over sdk.json (fill, latency, ...)",
                           [](const std::string& list) { return MoxaP::SdkConfig::CheckOverrides(list); });
}

// Returns the name of the scene to enter, which differs from the requested one only for the game
// scene.
std::string Startup::Register(const AppOptions& options, const std::string& requestedScene) {
    StartState& s = S();
    s.timed = false;
    // Starts from defaults, so nothing from an earlier call carries over into options that are
    // absent this time.
    s.source = {};
    s.source.baseAddress = std::string(AppSettings::CONTENT_BASE_URL);
    s.source.productionDocument = std::string(AppSettings::PRODUCTION_DOCUMENT);
    s.source.developmentDocument = std::string(AppSettings::DEVELOPMENT_DOCUMENT);
    s.source.developmentBuild = options.Extra("dev") == "1";
    if (std::string url = options.Extra("content-url"); !url.empty()) {
        if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0)
            s.source.baseAddress = url;
        else
            Log::Warning("#Startup# --content-url needs an http or https address, got '" + url + "'; ignored");
    }
    if (std::string t = options.Extra("content-timeout"); !t.empty()) {
        // atoi gives 0 for text that does not start with a number, so such a value fails the range
        // test and the source keeps its default timeout.
        int seconds = std::atoi(t.c_str());
        if (seconds >= 1 && seconds <= 120)
            s.source.downloadTimeout = seconds;
        else
            Log::Warning("#Startup# --content-timeout needs 1 to 120 seconds, got '" + t + "'; 15 used");
    }
    bool devLevels = options.Extra("dev-levels") == "1", download = options.Extra("download") == "1";
    if ((devLevels || download) && !s.source.developmentBuild)
        Log::Warning("#Startup# --dev-levels and --download take effect with --dev only");
    // An option that was not given becomes -1 rather than 0, so leaving it out does not switch the
    // stored setting off.
    s.devLevels = devLevels ? 1 : -1;
    s.download = download ? 1 : -1;
    Reachability::SetForceOffline(options.Extra("offline") == "1");

    MoxaP::SdkConfig config = MoxaP::SdkConfig::Load(Paths::UserDataFolder() / MoxaP::SdkConfig::FILE_NAME, "");
    if (options.headless) config.autoClose = true;  // no one taps a headless run's adverts
    // Applied last, so a setting named on the command line wins over both the file and the
    // headless default. Configure then receives the finished result.
    config.ApplyOverrides(options.Extra("sdk"));
    MoxaP::Sdk::Configure(config);
    MoxaP::Analytics::SetFolder(Paths::UserDataFolder());
    MoxaP::CrashReport::Install(Paths::UserDataFolder());

    // Only registers the builder; BuildInitScene reads the start state when the scene is loaded,
    // after this function has filled it.
    Scene::Register(INIT_SCENE, [](Scene&) { BuildInitScene(); });
    NoInternetPopup::Register();
    // The SDK's screens read the game's translation table.
    AppTexts::InstallSdkLookup();
    // The static initialiser runs once per process, so calling Register again does not add a
    // second scene listener.
    static const bool listening = [] {
        Scene::OnSceneLoaded().Add([](Scene& scene) { TimeFirstGameFrame(scene); });
        return true;
    }();
    (void)listening;
    // The game scene is entered through start-up; any other scene asked for starts alone.
    if (requestedScene != PlayScene::NAME) return requestedScene;
    // Loading keeps a window's pace headless too, until the game's first frame is shown.
    App::PaceHeadless(true);
    // The game scene follows from here: the init scene's controller loads it once start-up allows.
    return INIT_SCENE;
}
