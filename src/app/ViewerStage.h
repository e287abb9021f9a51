#pragma once
#include "platform/app/ViewerScene.h"

class SceneObject;

// The game's stage around an object in the viewer: the tray under its travel and the knife
// raised over its cut end, as in play. The viewer scene itself knows no game pieces.
class ViewerStage {
public:
    static constexpr const char* STAGE_TRAY = "TrayWood";
    static constexpr const char* STAGE_KNIFE = "KnifeChef";
    // Height of the knife's rest over the tray.
    static constexpr float KNIFE_REST = 0.95f;

    // Puts the tray and the knife in the scene when the viewer shows an object template.
    static void Place(SceneObject& holder, SceneObject* object);
    // A populate hook that places the stage, then runs `more` (may be empty).
    static ViewerScene::Populate WithStage(ViewerScene::Populate more);
};
