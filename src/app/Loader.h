#pragma once
#include "platform/core/Component.h"

#include <string>

// Asks the app controller for a configured scene once start-up is done. The game scene belongs to
// the controller, which loads it itself; the loader only ever asks for another scene.
class Loader : public Component {
public:
    std::string mainSceneName;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnMoxaWrapperReady();
    Routine coWaitForTransition();
};
