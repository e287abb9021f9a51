#pragma once
#include "util/BaseBehaviour.h"

// Put on debug-only objects: in a run that is not a development run the object deactivates itself
// as soon as it is created.
class HideDebugOnProd : public Quillfen::Utils::BaseBehaviour {
protected:
    void Awake() override;
};
