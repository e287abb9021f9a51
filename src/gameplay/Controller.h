#pragma once
#include "content/ControllerModel.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <functional>
#include <memory>
#include <string>

class Audio;
class ControllerLocal;

// The app controller: one persistent object for the whole run. It owns the app model and the
// app-wide sound player, waits for the service wrapper, has the model read the content, then
// loads the game scene and hands control to each scene's ControllerLocal. It raises OnBackPress
// once per press of the back key and gives every button its tap feedback.
//
// Gameplay reaches the model and the sound player through the static Model() and Audio(); a test
// or tool without a Controller hands them over with Set.
class Controller : public Component {
public:
    static constexpr const char* GAME_SCENE = "GameScene";

    static Controller* Instance() { return instance.Get(); }
    static ControllerModel* Model() { return model; }
    static ::Audio* Audio() { return audio; }
    static void Set(ControllerModel* appModel, ::Audio* appAudio) {
        model = appModel;
        audio = appAudio;
    }
    // The tap sound and, with haptics on, one light selection haptic.
    static void ButtonTap();

    Event<> OnBackPress;
    bool sceneTransitionReady = false;
    // Where the model reads the content from (set before the wrapper is ready).
    ControllerModel::Source contentSource;
    // Scene-set: the persistent sound player.
    ::Audio* audioPlayer = nullptr;
    // Raised when the model failed to load even its built-in tables (the loading screen offers a
    // retry with RetryLoad).
    Event<const std::string&> OnLoadFailed;

    // Takes the model over for the run (before Start).
    void SetModel(std::unique_ptr<ControllerModel> appModel);
    ControllerModel* OwnModel() const { return ownModel.get(); }

    // Destroys the current scene's ControllerLocal and loads `scene`; the new scene's
    // ControllerLocal gets Init once it is built. A request for the scene that is loaded or
    // loading already is ignored, so the game scene has one owner.
    void LoadScene(const std::string& scene);
    void RetryLoad();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnMoxaWrapperReady();
    void OnSceneLoaded(class Scene& scene);
    void StartLoading();
    static ControllerLocal* FindLocal();

    static inline Ref<Controller> instance;
    static inline ControllerModel* model = nullptr;
    static inline ::Audio* audio = nullptr;

    std::unique_ptr<ControllerModel> ownModel;
    std::string pendingScene;
    std::string currentScene;
    int sceneLoadedListener = 0;
    bool loading = false;
};
