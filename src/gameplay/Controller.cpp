/*
 * Takes the app from launch to the game scene: Start publishes the model and sound player, the
 * wrapper's ready event leads to StartLoading, and a successful load ends in LoadScene. The event
 * may come before or after Start; both ways meet in OnMoxaWrapperReady, which goes on only once
 * Start has set instance. After that LoadScene and OnSceneLoaded hand over from one scene's
 * ControllerLocal to the next.
 */
#include "gameplay/Controller.h"

#include "gameplay/Audio.h"
#include "gameplay/ControllerLocal.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/CustomLog.h"
#include "services/MoxaWrapper.h"

using MoxaW::Services::CustomLog;
using MoxaW::Services::MoxaWrapper;

void Controller::ButtonTap() {
    // Inside this class Audio names the static accessor, so the type needs the :: prefix.
    if (::Audio* a = audio) a->Tap();
    if (model && model->Settings().HasHaptic()) Haptics::Play(HapticType::SELECTION);
}

void Controller::SetModel(std::unique_ptr<ControllerModel> appModel) {
    ownModel = std::move(appModel);
    model = ownModel.get();
}

void Controller::Awake() {
    MoxaWrapper::MoxaWrapperReady().Add(this, &Controller::OnMoxaWrapperReady);
}

void Controller::Start() {
    Input::SetMultiTouchEnabled(false);
    instance = this;
    if (!GetSceneObject().Parent()) SceneObject::DontDestroyOnLoad(&GetSceneObject());
    if (!ownModel) SetModel(std::make_unique<ControllerModel>(PlayerPrefs::Default()));
    audio = audioPlayer;
    currentScene = Scene::Active().Name();
    // The scene already active gets no OnSceneLoaded call from here, so its ControllerLocal is
    // initialised directly.
    if (ControllerLocal* local = FindLocal()) local->Init();
    // The wrapper may have been ready before this controller existed.
    if (MoxaWrapper::IsReady() && !loading && !sceneTransitionReady) OnMoxaWrapperReady();
}

void Controller::Update() {
    if (Input::BackPressed()) OnBackPress.Raise();
}

void Controller::OnMoxaWrapperReady() {
    MoxaWrapper::AddBreadCrumb("Controller::OnMoxaWrapperReady: Enter");
    // Removed even if Start has not run yet, because Start checks IsReady and makes this call
    // again.
    MoxaWrapper::MoxaWrapperReady().Remove(this, &Controller::OnMoxaWrapperReady);
    CustomLog::Log("MoxaWrapperReady");
    if (instance.Get() != this) return;  // Start finishes the hand-over
    StartLoading();
}

void Controller::StartLoading() {
    // One load at a time; the callback clears the flag, so RetryLoad can start another after a
    // failure.
    if (!model || loading) return;
    loading = true;
    // The callback may run after this object is gone, so it checks life before touching a member.
    Ref<Controller> life(this);
    model->Init(contentSource, [this, life](bool ok) {
        if (!life.Get()) return;
        loading = false;
        if (!ok) {
            Log::Error("#Controller# Content could not be loaded: " + model->LoadError());
            OnLoadFailed.Raise(model->LoadError());
            return;
        }
        if (audioPlayer) audioPlayer->Init();
        sceneTransitionReady = true;
        MoxaWrapper::AddBreadCrumb("Controller::OnMoxaWrapperReady: Before Load Scene");
        LoadScene(GAME_SCENE);
        MoxaWrapper::AddBreadCrumb("Controller::OnMoxaWrapperReady: After Load Scene");
        MoxaWrapper::AddBreadCrumb("Controller::OnMoxaWrapperReady: Exit");
    });
}

void Controller::RetryLoad() {
    MoxaWrapper::AddBreadCrumb("Controller::RetryLoad");
    StartLoading();
}

void Controller::LoadScene(const std::string& scene) {
    MoxaWrapper::AddBreadCrumb("Controller::LoadScene: Enter");
    // While another scene is pending, a request for the current one still goes through; only the
    // pending name is refused.
    if (scene == pendingScene || (pendingScene.empty() && scene == currentScene)) {
        Log::Info("#Controller# " + scene + " is loaded or loading already");
        MoxaWrapper::AddBreadCrumb("Controller::LoadScene: Exit");
        return;
    }
    // Drops the listener of a request still pending, so this controller has at most one
    // registered.
    Scene::OnSceneLoaded().Remove(sceneLoadedListener);
    sceneLoadedListener = Scene::OnSceneLoaded().Add([this](Scene& s) { OnSceneLoaded(s); });
    if (ControllerLocal* local = FindLocal()) local->Destroy();
    if (!Scene::LoadScene(scene)) {
        Log::Error("#Controller# There is no scene named " + scene);
        Scene::OnSceneLoaded().Remove(sceneLoadedListener);
        sceneLoadedListener = 0;
    } else {
        pendingScene = scene;
    }
    MoxaWrapper::AddBreadCrumb("Controller::LoadScene: Exit");
}

void Controller::OnSceneLoaded(Scene& scene) {
    MoxaWrapper::AddBreadCrumb("Controller::OnSceneLoaded: Enter");
    Scene::OnSceneLoaded().Remove(sceneLoadedListener);
    sceneLoadedListener = 0;
    currentScene = scene.Name();
    pendingScene.clear();
    if (ControllerLocal* local = FindLocal()) local->Init();
    MoxaWrapper::AddBreadCrumb("Controller::OnSceneLoaded: Exit");
}

ControllerLocal* Controller::FindLocal() {
    for (Transform* root : Scene::Active().Roots()) {
        if (auto* local = root->GetSceneObject().GetComponentInChildren<ControllerLocal>()) return local;
    }
    return nullptr;
}

void Controller::OnDestroy() {
    MoxaWrapper::MoxaWrapperReady().Remove(this, &Controller::OnMoxaWrapperReady);
    if (sceneLoadedListener) Scene::OnSceneLoaded().Remove(sceneLoadedListener);
    // Only the controller that Start registered may tear down the shared state.
    if (instance.Get() != this) return;
    if (ControllerLocal* local = FindLocal()) local->Destroy();
    // Has to run before model is cleared: Audio::Destroy finds the settings to unsubscribe from
    // through Model().
    if (audioPlayer) audioPlayer->Destroy();
    if (ownModel) ownModel->Destroy();
    model = nullptr;
    audio = nullptr;
    instance.Reset();
    // OpenAL reports a device left open at exit; the run's sounds end with the controller.
    AudioDevice::Close();
}
