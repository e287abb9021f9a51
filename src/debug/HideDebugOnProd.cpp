/*
 * Checks the build kind once, in Awake, with no later recheck.
 */
#include "debug/HideDebugOnProd.h"

#include "debug/DebugManager.h"
#include "platform/core/SceneObject.h"

void HideDebugOnProd::Awake() {
    if (!DebugManager::IsDevelopmentBuild()) GetSceneObject().SetActive(false);
}
