#include "gameplay/PlayScene.h"
#include "gameplay/PieceMarker.h"

#include "content/ControllerModel.h"
#include "gameplay/Audio.h"
#include "gameplay/CameraFit.h"
#include "gameplay/Controller.h"
#include "gameplay/Game.h"
#include "gameplay/GameController.h"
#include "gameplay/GameHapticManager.h"
#include "gameplay/GameModel.h"
#include "gameplay/GameShaderManager.h"
#include "gameplay/GameTemplates.h"
#include "gameplay/ParticlePresets.h"
#include "platform/app/AppOptions.h"
#include "platform/app/CommandLine.h"
#include "platform/app/ViewerScene.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "platform/haptics/Haptics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/TemplateLoader.h"
#include "platform/resources/TextResources.h"
#include "platform/resources/TextureLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "slicer/SlicerJobs.h"
#include "slicer_scene/SliceableObject.h"
#include "util/PoolerPart.h"

#include <charconv>
#include <memory>

namespace {

struct AppState {
    std::unique_ptr<ControllerModel> model;
    std::string levels;
    std::string blades;
    int startLevel = 0;
    Ref<Audio> audio;
    PlayScene::DisplayBuilder displayBuilder;
};

AppState& State() {
    static AppState state;
    return state;
}

// The app-wide sound player lives beyond scene loads, as the app controller's does.
Audio* AppAudio() {
    AppState& s = State();
    if (Audio* a = s.audio.Get()) return a;
    SceneObject* o = SceneObject::Create("Audio");
    SceneObject::DontDestroyOnLoad(o);
    auto* audio = o->AddComponent<Audio>();
    audio->source = o->AddComponent<AudioSource>();
    audio->tap = AudioClip::LoadAsset("sounds/tap.wav");
    audio->Init();
    s.audio = audio;
    return audio;
}

std::vector<Quillfen::Utils::PoolDefinition> PoolsOfEveryTemplate() {
    std::vector<Quillfen::Utils::PoolDefinition> defs;
    for (const std::string& folder : TemplateLoader::Folders()) {
        for (const std::string& name : TemplateLoader::List(folder)) {
            Quillfen::Utils::PoolDefinition d;
            d.resource = name;
            d.initialInstanceCount = 0;
            d.maxInstanceCount = 2;
            defs.push_back(d);
        }
    }
    return defs;
}

// The first cut of a run used to cost twice the others: the job workers and the slicer's scratch
// memory were cold. One throwaway cut of a real object while the scene loads takes that cost
// where no one waits on a frame.
void WarmUpSlicer() {
    static bool warm = false;
    if (warm) return;
    warm = true;
    auto names = TemplateLoader::List(GameTemplates::OBJECTS);
    if (names.empty()) return;
    SceneObject* o = Templates::Instantiate(names.front());
    auto* object = o ? o->GetComponent<SliceableObject>() : nullptr;
    if (object && object->mesh) {
        const VertexData channels = VertexData::UV | VertexData::NORMALS | VertexData::COLOR;
        Bounds b = object->mesh->GetBounds();
        SlicerOptions options;
        options.planeSlice = SlicePlane({b.max.x - 0.2f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
        options.cuts = 20;
        options.planeFrom = SlicePlane({0.0f, b.max.y, 0.0f}, {0.0f, 1.0f, 0.0f});
        options.planeTo = SlicePlane({0.0f, b.min.y, 0.0f}, {0.0f, 1.0f, 0.0f});
        SlicerJobs::Slice(*object->mesh, channels, options);
        if (auto data = SlicerJobs::BuildData(object->mesh.get(), channels)) {
            options.planeSlice = SlicePlane({b.max.x - 0.2f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f});
            options.cuts = 0;
            SlicerJobs::Slice(*data, options);
        }
    }
    if (o) SceneObject::DestroyImmediate(o);
}

// The sound device and the haptics subsystem open on first use, and the first use is the knife's
// cutting loop and rumble in the frame of the run's first cut: opening the device there (loading
// OpenAL's backend, starting its mixer thread) cost that frame several milliseconds. The scene
// opens both while it loads.
void OpenDevices() {
    AudioDevice::Ensure();
    Haptics::HasDevice();
}

// Every text on screen goes through the table by key; without it each would read "N/A".
void LoadTranslations(Translations& translations, const ControllerModel& model) {
    auto table = TextResources::Load("1.0.8_TRANS");
    if (!table || !translations.Parse(*table)) {
        Log::Warning("#PlayScene# The translations table 1.0.8_TRANS cannot be read; texts show their fallbacks");
        return;
    }
    try {
        translations.SetLanguage(model.StartLanguage());
    } catch (const std::exception& e) {
        Log::Warning(std::string("#PlayScene# The translations table 1.0.8_TRANS has a broken header: ") + e.what());
    }
}

// The controller's own screen parts: the tutorial hint over the lower screen and the curtain that
// covers the scene while it starts.
void BuildControllerScreen(SceneObject& root, GameController& controller) {
    SceneObject* o = SceneObject::Create("GameControllerCanvas", &root);
    o->AddComponent<Canvas>()->sortingOrder = 500;
    o->AddComponent<CanvasScaler>();

    // The hand above its hint, never over its words (German and Russian take two lines).
    RectTransform& tutorial = Canvas::CreateNode("Tutorial", o);
    tutorial.Place({0.5f, 0.0f}, {860, 420}, {0, 420});
    controller.Tutorial = tutorial.GetSceneObject().AddComponent<CanvasGroup>();
    controller.Tutorial->blocksRaycasts = false;
    RectTransform& hand = Canvas::CreateNode("Hand", &tutorial.GetSceneObject());
    hand.Place({0.5f, 1.0f}, {200, 200}, {0, 0});
    auto* handImage = hand.GetSceneObject().AddComponent<Image>();
    handImage->SetSprite("hand");
    handImage->SetRaycastTarget(false);
    RectTransform& text = Canvas::CreateNode("TutorialText", &tutorial.GetSceneObject());
    text.Place({0.5f, 0.0f}, {860, 184}, {0, 12});
    controller.TutorialText = text.GetSceneObject().AddComponent<Text>();
    controller.TutorialText->SetFontSize(52.0f);
    controller.TutorialText->SetWeight(FontWeight::BOLD);
    controller.TutorialText->SetWrap(true);
    controller.TutorialText->SetBestFit(39.0f, 52.0f);
    controller.TutorialText->SetOutline({0.0f, 0.0f, 0.0f, 0.5f}, 3.0f);
    controller.TutorialText->SetRaycastTarget(false);

    RectTransform& curtain = Canvas::CreateNode("Curtain", o);
    curtain.SetAnchors({0, 0}, {1, 1});
    curtain.SetSizeDelta({0, 0});
    curtain.GetSceneObject().AddComponent<Image>()->SetColor({0.96f, 0.87f, 0.70f, 1.0f});
    controller.curtain = curtain.GetSceneObject().AddComponent<CanvasGroup>();
}

void Build() {
    // Started by the app controller, the scene plays its model; alone (tests, tools) it makes one.
    bool started = Controller::Instance() != nullptr;
    if (!started) Controller::Set(&PlayScene::AppModel(), AppAudio());
    ControllerModel& app = *Controller::Model();
    if (int level = State().startLevel; level > 0) {
        app.SetLevel(level);
        State().startLevel = 0;
    }

    SceneObject* root = SceneObject::Create("GameScene");
    ViewerScene::BuildStage(root);
    Transform* cameraT = root->GetTransform().Find("CameraWorld");
    Camera* camera = cameraT ? cameraT->GetSceneObject().GetComponent<Camera>() : nullptr;
    if (camera) cameraT->GetSceneObject().AddComponent<CameraFit>()->Init(camera);

    WarmUpSlicer();
    OpenDevices();
    SceneObject* pools = SceneObject::Create("Pools", root);
    auto* levelPools = pools->AddComponent<Quillfen::Utils::PoolerPart>(PoolsOfEveryTemplate(), "play");

    SceneObject* gameObject = SceneObject::Create("Game", root);
    auto* game = gameObject->AddComponent<Game>();
    game->hapticManager = gameObject->AddComponent<GameHapticManager>();
    auto* shader = gameObject->AddComponent<GameShaderManager>();
    shader->BladeShadow = TextureLoader::Load("textures/knife_shadow.png");
    shader->BladeShadowST = {1.0f / 0.6f, 1.0f / 1.6f, 0.5f, 0.5f};  // 0.6 x 1.6 units around the knife
    game->shaderManager = shader;
    gameObject->AddComponent<PieceMarker>()->Init(game);
    game->holder = &SceneObject::Create("holder", gameObject)->GetTransform();
    game->bladeHolder = &SceneObject::Create("bladeHolder", gameObject)->GetTransform();
    SceneObject* sounds = SceneObject::Create("sounds", gameObject);
    game->audioSourceCutting = sounds->AddComponent<AudioSource>();
    game->audioSourceCutting->SetLoop(true);
    game->audioSourceFx = SceneObject::Create("fx", sounds)->AddComponent<AudioSource>();
    game->defaultSoundLoop = AudioClip::LoadAsset("sounds/knife_default.wav");
    game->defaultSoundEnd = AudioClip::LoadAsset("sounds/tray_hit.wav");
    // Found pieces fly out fast and settle; they shrink to nothing as they reach the display.
    game->particleCurvePosition = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    game->particleCurveScale = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.2f);
    // A touch low on the screen has little room to drag: its moves count for more.
    game->touchFactorCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 2.0f);

    SceneObject* controllerObject = SceneObject::Create("GameController", root);
    auto* model = controllerObject->AddComponent<GameModel>();
    IGameDisplay* ui = State().displayBuilder ? State().displayBuilder(*root, camera, *model, app) : nullptr;
    auto* controller = controllerObject->AddComponent<GameController>();
    controller->model = model;
    controller->cameraWorld = camera;
    controller->game = game;
    controller->ui = ui;
    controller->levelPools = levelPools;
    controller->audioLevelWin = AudioClip::LoadAsset("sounds/win.wav");
    controller->audioLevelLose = AudioClip::LoadAsset("sounds/lose.wav");
    // Above the knife, so the paper falls over the cut end of the object.
    SceneObject* confetti = SceneObject::Create("confetti", root);
    confetti->GetTransform().SetLocalPosition({0.3f, 1.8f, 0.0f});
    controller->confetti = ParticlePresets::Confetti(*confetti);
    BuildControllerScreen(*root, *controller);
    // The app controller hands over to the scene once it is built; alone, the scene starts itself.
    if (!started) controller->Init();
}

}  // namespace

void PlayScene::AddCommandLineOptions() {
    CommandLine::AddOption(
        "scene", "NAME", "start with this scene: play (the default) or Viewer", [](const std::string& v) {
            const bool known = v == NAME || v == ALIAS || v == ViewerScene::NAME;
            return known ? std::string() : std::string("a scene: ") + ALIAS + " or " + ViewerScene::NAME;
        });
    CommandLine::AddOption("level", "N", "play scene: start at level N (stored as the current level)",
                           CommandLine::WholeNumber(1, ControllerModel::MAX_LEVEL, "a level number"));
}

ControllerModel& PlayScene::AppModel() {
    AppState& s = State();
    if (!s.model) {
        s.model = std::make_unique<ControllerModel>(PlayerPrefs::Default());
        auto levels = s.levels.empty() ? TextResources::Load("1.0.8") : std::optional<std::string>(s.levels);
        auto blades = s.blades.empty() ? TextResources::Load("BLADES") : std::optional<std::string>(s.blades);
        s.model->Levels().Parse(levels ? *levels : std::string());
        s.model->Blades().Parse(blades ? *blades : std::string());
        LoadTranslations(s.model->Translations(), *s.model);
        s.model->Load();
    }
    return *s.model;
}

void PlayScene::ResetAppModel() {
    Controller::Set(nullptr, nullptr);
    State().model.reset();
    State().audio.Reset();
}

void PlayScene::SetTables(std::string levels, std::string blades) {
    State().levels = std::move(levels);
    State().blades = std::move(blades);
}

void PlayScene::SetStartLevel(int level) {
    State().startLevel = level;
}

void PlayScene::SetDisplayBuilder(DisplayBuilder builder) {
    State().displayBuilder = std::move(builder);
}

std::string PlayScene::Register(const AppOptions& options) {
    GameTemplates::Register();
    Scene::Register(NAME, [](Scene&) { Build(); });
    Scene::Register(ALIAS, [](Scene&) { Build(); });
    std::string levelText = options.Extra("level");
    if (!levelText.empty()) {
        int level = 0;
        auto [ptr, ec] = std::from_chars(levelText.data(), levelText.data() + levelText.size(), level);
        if (ec != std::errc() || ptr != levelText.data() + levelText.size() || level < 1) {
            Log::Warning("#PlayScene# --level needs a level number of 1 or more, got '" + levelText +
                         "'; playing the stored level");
        } else {
            SetStartLevel(level);
        }
    }
    if (!options.view.empty()) return ViewerScene::NAME;
    std::string scene = options.Extra("scene", NAME);
    if (scene == ALIAS) scene = NAME;
    if (!Scene::IsRegistered(scene)) {
        Log::Warning("#PlayScene# --scene " + scene + " is not a scene; playing " + NAME);
        return NAME;
    }
    return scene;
}
