#pragma once
#include "gameplay/ControllerLocal.h"

#include <string>
#include <string_view>

class Button;
class LoadingProgress;
class Text;

// The first scene's controller: the loading screen. The game's mark and name, a bar that follows
// the start-up steps and the translated "loading" from the first frame (in the device's language,
// then in the model's once it is read); when even the built-in content cannot be read, an error
// with a retry button.
class ControllerInit : public ControllerLocal {
public:
    static constexpr std::string_view CANVAS_NAME = "LoadingCanvas";
    // Above the game scene's curtain (500) and below the SDK's screens.
    static constexpr int SORTING_ORDER = 600;

    // Scene-set.
    // The screen's canvas; it lives in the scene that survives loads (see LoadingCurtain).
    SceneObject* canvas = nullptr;
    Text* loadingText = nullptr;
    LoadingProgress* progressBar = nullptr;
    Text* errorText = nullptr;
    Button* retryButton = nullptr;

    void Init() override;
    void Destroy() override;

    // Puts the controller on `parent` and builds the loading screen's canvas; returns the controller.
    static ControllerInit* Build(SceneObject& parent);

private:
    void OnModelInited();
    void OnLoadFailed(const std::string& error);
    void Retry();
    bool inited = false;
};
