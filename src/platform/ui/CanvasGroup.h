#pragma once
#include "platform/ui/UiBehaviour.h"

// Fades and locks a whole subtree: `alpha` multiplies into every graphic below, `interactable`
// false disables every control below, and `blocksRaycasts` false lets touches pass through the
// subtree to whatever lies under it. `ignoreParentGroups` starts the chain afresh here.
class CanvasGroup : public UiBehaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float Alpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
    void SetInteractable(bool v) { interactable = v; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts = v; }

    // The product of the alphas from the node up to the first group that ignores its parents;
    // interactable and blocking only when every group on the way is.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Resolve(const class SceneObject& node);
};
