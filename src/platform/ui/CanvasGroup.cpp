/*
 * Combines the enabled groups from a node upwards into one alpha and two flags.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/SceneObject.h"

CanvasGroup::State CanvasGroup::Resolve(const SceneObject& node) {
    State s;
    for (const SceneObject* o = &node; o; o = o->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->IsActiveAndEnabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Stops only after all groups on this node are counted, so the ignoring group's own values
        // still apply.
        if (stop) break;
    }
    return s;
}
