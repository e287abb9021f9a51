#pragma once
#include <functional>
#include <string>

class SceneObject;

// The stage that shows one template as the game frames it: the game's camera and light, a
// neutral sky, the object where the tray holder puts it (its cut end at the knife's x = 0, its
// bottom on y = 0). Cutting is plugged in by the code that owns the slicer.
class ViewerScene {
public:
    static constexpr const char* NAME = "Viewer";
    // Where the holder puts an object: its cut end this far past the knife (x = 0).
    static constexpr float OBJECT_ADVANCE = 0.3f;

    // Registers the scene "Viewer" showing `templateName` (none: an empty stage).
    static void Register(const std::string& templateName);
    static const std::string& TemplateName();

    // Called with the viewer's holder and the instantiated object after the scene is built;
    // whatever stands around the object (the game's tray and knife) comes from here.
    using Populate = std::function<void(SceneObject& holder, SceneObject* object)>;
    static void SetPopulate(Populate hook);

    // The camera and light the game uses, under `parent` (null: scene roots).
    static void BuildStage(SceneObject* parent);
};
