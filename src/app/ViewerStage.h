#pragma once
#include "platform/app/ViewerScene.h"

#include <string>

class SceneObject;

// The game's stage around an object in the viewer: the tray under its travel and the knife
// raised over its cut end, as in play. The viewer scene itself knows no game pieces.
class ViewerStage {
public:
    static constexpr const char* STAGE_TRAY = "TrayWood";
    static constexpr const char* STAGE_KNIFE = "KnifeChef";
    // Height of the knife's rest over the tray.
    static constexpr float KNIFE_REST = 0.95f;
    // Where the holder puts an object: its cut end this far past the knife (x = 0).
    static constexpr float OBJECT_ADVANCE = 0.3f;

    // Places the holder for what it shows (an object with its first slice past the knife, a knife
    // turned to show its flat side) and, around an object, the tray and the knife.
    static void Place(SceneObject& holder, SceneObject* object);
    static bool IsObject(const std::string& templateName);
    // A populate hook that places the stage, then runs `more` (may be empty).
    static ViewerScene::Populate WithStage(ViewerScene::Populate more);
};
