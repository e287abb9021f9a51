#pragma once
#include <functional>
#include <string>

class SceneObject;

// The stage that shows one template under a holder at the origin: the camera and light the game
// frames its scene with and a neutral sky. Where the holder goes, what stands around the template
// and what a tap does are plugged in by the code that owns them.
class ViewerScene {
public:
    static constexpr const char* NAME = "Viewer";

    // Registers the scene "Viewer" showing `templateName` (none: an empty stage).
    static void Register(const std::string& templateName);
    static const std::string& TemplateName();

    // Called with the viewer's holder and the instantiated template after the scene is built.
    using Populate = std::function<void(SceneObject& holder, SceneObject* object)>;
    static void SetPopulate(Populate hook);

    // The camera and light the game uses, under `parent` (null: scene roots).
    static void BuildStage(SceneObject* parent);
};
