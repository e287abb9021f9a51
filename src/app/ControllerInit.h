#pragma once
#include "gameplay/ControllerLocal.h"

#include <string>

class Button;
class Text;

// The first scene's controller: the loading screen. It shows the translated "loading" once the
// model is read, and when even the built-in content cannot be read, an error with a retry button.
class ControllerInit : public ControllerLocal {
public:
    // Scene-set.
    Text* loadingText = nullptr;
    Text* errorText = nullptr;
    Button* retryButton = nullptr;

    void Init() override;
    void Destroy() override;

    // Builds the loading screen's canvas under `parent` and returns its controller.
    static ControllerInit* Build(SceneObject& parent);

private:
    void OnModelInited();
    void OnLoadFailed(const std::string& error);
    void Retry();
    bool inited = false;
};
