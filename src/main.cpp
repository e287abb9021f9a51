/*
 * Turns the command line into one run of the program and returns its exit status. Options are
 * declared first, then parsed, then the template files are registered; from there a run either
 * lists templates, writes one snapshot without showing a game, or registers the scenes and enters
 * the main loop. Callbacks handed to the viewer and play scenes connect them to the cutting
 * preview, the game screen and the developer panel, so they are set before the first scene loads.
 * Failures after parsing give 1 when the app does not start or no picture is made, and 2 for an
 * unknown template or a file that cannot be used.
 */
#include "app/SlicePreview.h"
#include "app/Startup.h"
#include "app/ViewerStage.h"
#include "debug/DebugManager.h"
#include "gameplay/Game.h"
#include "gameplay/GameController.h"
#include "gameplay/GameTemplates.h"
#include "gameplay/PlayScene.h"
#include "platform/app/App.h"
#include "platform/app/CommandLine.h"
#include "platform/app/UiGalleryScene.h"
#include "platform/app/ViewerScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Layers.h"
#include "platform/render/RenderTexture.h"
#include "platform/resources/TemplateLoader.h"
#include "platform/resources/TextureLoader.h"
#include "platform/ui/UiDump.h"
#include "slicer_scene/SliceableObject.h"
#include "slicer_scene/SnapshotFactory.h"
#include "ui/GameScreen.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace {

// A thumbnail of any template through the snapshot factory, as the shop and the collection use.
int WriteSnapshot(const std::string& name, const std::string& file) {
    SceneObject* root = SceneObject::Create("SnapshotFactory");
    SceneObject* camObj = SceneObject::Create("cameraRender", root);
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 30.0f;
    cam->cullingMask = Layers::MaskOf(Layers::SNAPSHOT);
    cam->clearFlags = CameraClearFlags::NOTHING;  // the factory clears to white
    ViewerScene::BuildStage(root);                // the game's light (its camera stays unused)
    // The stage's camera is looked up by name and may be absent; switched off, it leaves
    // `cameraRender` as the one active camera made here.
    if (SceneObject* stageCam = root->GetTransform().Find("CameraWorld")
                                    ? &root->GetTransform().Find("CameraWorld")->GetSceneObject()
                                    : nullptr)
        stageCam->SetActive(false);
    SceneObject* holder = SceneObject::Create("holder", root);
    auto* factory = root->AddComponent<SnapshotFactory>();
    factory->cameraRender = cam;
    factory->holder = &holder->GetTransform();
    if (!Templates::Instantiate(name, holder)) {
        std::cerr << "paring: no template named '" << name << "' (see --list-templates)" << std::endl;
        return 2;
    }
    // One frame of a sixtieth of a second runs between creating the object and taking its picture.
    Engine::Step(1.0f / 60.0f);
    auto texture = SnapshotFactory::Snapshot({256.0f, 256.0f}, {0.0f, 0.0f, 0.0f}, {25.0f, -35.0f, 0.0f}, file);
    if (!texture) return 1;
    bool ok = TextureLoader::SavePNG(file, texture->Width(), texture->Height(), texture->ReadPixels());
    if (ok) std::cout << "paring: wrote " << file << std::endl;
    return ok ? 0 : 1;
}

// Recording and replay start before the first frame, so frame numbers line up on playback.
bool StartInputFiles(const AppOptions& options) {
    std::string record = options.Extra("record"), replay = options.Extra("replay");
    // An empty name means the option was not given. Recording is tried first, so a replay that
    // fails can leave a recording already started; the caller then shuts the app down.
    if (!record.empty() && !Input::StartRecording(record)) {
        std::cerr << "paring: cannot write the touch recording '" << record << "'" << std::endl;
        return false;
    }
    if (!replay.empty() && !Input::StartReplay(replay)) {
        std::cerr << "paring: --replay takes a touch recording written by --record; '" << replay << "' holds none"
                  << std::endl;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Startup::MarkLaunch();
    PlayScene::AddCommandLineOptions();
    Startup::AddCommandLineOptions();
    // Names added here are read back as text through `options.Extra` with the same spelling, so
    // both places must change together.
    CommandLine::AddOption("viewer-cuts", "N", "in the viewer, make N cuts before the first frame",
                           CommandLine::WholeNumber(0, 1000, "a number of cuts"));
    CommandLine::AddOption("record", "FILE", "write the touches of this run as JSON lines");
    CommandLine::AddOption("replay", "FILE", "play the touches of a recorded run back, frame by frame",
                           CommandLine::ReadableFile("a touch recording written by --record"));
    CommandLine::AddOption("debug-lines", "", "draw the debug lines over the scene (a development aid)");
    CommandLine::AddOption("ui-gallery", "", "open the interface gallery: every control of the toolkit");
    CommandLine::AddOption("dump-ui", "FILE", "write the live widget tree as JSON lines (after the last frame)");
    CommandLine::AddOption("dump-every", "N", "with --dump-ui, dump every N frames",
                           CommandLine::WholeNumber(0, 1000000, "a number of frames"));
    SliceableObject::RegisterTemplateReader();
    GameTemplates::AddFolders();
    auto cmd = CommandLine::Parse(argc, argv);
    // A stop with exit code 0 prints its message to standard output; an error goes to standard
    // error, which keeps piped output free of it.
    if (!cmd.run) {
        (cmd.exitCode == 0 ? std::cout : std::cerr) << cmd.message << std::endl;
        return cmd.exitCode;
    }
    const AppOptions& options = cmd.options;
    DebugDraw::SetEnabled(options.Extra("debug-lines") == "1");
    // Comes before the template files are registered, so a folder given by the user is already in
    // place for that step.
    if (!options.dataDir.empty()) Paths::SetDataFolder(options.dataDir);
    Log::Info("#Paring# starting");
    GameTemplates::RegisterFiles();
    // Answered before an App exists: listing needs the registered folders but no started engine.
    if (options.listTemplates) {
        for (const std::string& folder : TemplateLoader::Folders())
            for (auto& name : TemplateLoader::List(folder)) std::cout << name << "\n";
        return 0;
    }

    App app;
    if (!options.snapshotTemplate.empty()) {
        // `options` is a const reference into the parse result, so headless mode is forced on a
        // copy.
        AppOptions headless = options;
        headless.headless = true;
        if (!app.Start(headless)) return 1;
        int status = WriteSnapshot(options.snapshotTemplate, options.snapshotFile);
        app.Shutdown();
        return status;
    }
    if (!app.Start(options)) return 1;
    if (!StartInputFiles(options)) {
        app.Shutdown();
        return 2;
    }
    ViewerScene::SetPopulate(
        ViewerStage::WithStage([cuts = options.Extra("viewer-cuts")](SceneObject& holder, SceneObject* object) {
            // `cuts` is captured by value because the callback runs later, when the scene fills
            // its stage. An empty holder or an object that cannot be sliced gets no preview.
            if (!object || !object->GetComponent<SliceableObject>()) return;
            auto* preview = holder.AddComponent<SlicePreview>();
            // Cuts made before the first frame, finished at once: a still of cut objects.
            int n = cuts.empty() ? 0 : std::max(0, std::atoi(cuts.c_str()));
            // With --viewer-cuts 3 this runs Cut and Finish three times in turn; a Cut that
            // returns false ends the loop early, without a Finish for it.
            for (int i = 0; i < n && preview->Cut(); ++i) preview->Finish();
        }));
    ViewerScene::Register(options.view.empty() ? "Loaf" : options.view);
    UiGalleryScene::Register();
    DebugManager::SetDevelopmentBuild(options.Extra("dev") == "1");
    PlayScene::SetDisplayBuilder([](SceneObject& root, Camera* camera, GameModel& model, ControllerModel& appModel) {
        GameScreen* screen = GameScreen::Build(root, camera, model, appModel);
        // The developer panel is built in every run and shows only in a development run.
        DebugManager::Actions actions;
        actions.app = &appModel;
        actions.game = &model;
        actions.dialogs = screen->Dialogs();
        // The controller is looked up at each call, not captured, so pressing this with no
        // controller alive does nothing.
        actions.endGame = [](bool win) {
            if (GameController* c = GameController::Instance())
                c->EndGame(win ? GameController::GameEnd::WIN : GameController::GameEnd::LOSE);
        };
        // Holds the screen by plain pointer, so the panel's actions must not be used after the
        // screen is gone.
        actions.addWheel = [screen] { screen->ShowWheel(); };
        actions.levelRunning = [] {
            ::Game* game = GameController::Game();
            return game && game->IsRunning();
        };
        DebugManager::Build(root, std::move(actions))->Init();
        return static_cast<IGameDisplay*>(screen);
    });
    // The inner call runs first: the scene name it picks is passed to `Startup::Register`, whose
    // answer is the scene loaded, unless the gallery is asked for.
    std::string playScene = Startup::Register(options, PlayScene::Register(options));
    Scene::LoadSceneImmediate(options.Extra("ui-gallery") == "1" ? UiGalleryScene::NAME : playScene);
    // Without --dump-every the interval passed is 0. A dump that cannot start ends the run before
    // its main loop, with status 2.
    if (std::string dump = options.Extra("dump-ui");
        !dump.empty() && !UiDump::Start(dump, std::atoi(options.Extra("dump-every", "0").c_str()))) {
        app.Shutdown();
        return 2;
    }
    int status = app.Run();
    // Finished before the shutdown, while the widgets it writes out still exist.
    UiDump::Finish();
    app.Shutdown();
    return status;
}
