#pragma once
#include "util/BaseBehaviour.h"

class Button;
class Text;

// The developer's adverts on/off button: turns the wrapper's adverts off and on and says which
// way a tap goes next.
class DebugAdsToggle : public Quillfen::Utils::BaseBehaviour {
public:
    Text* toggleButtonText = nullptr;
    Button* toggleButton = nullptr;

    void Toggle();
    void SetText();

protected:
    void Awake() override;
    void OnEnable() override { SetText(); }
    void OnDestroy() override;
};
