#pragma once
#include "util/BaseBehaviour.h"

#include <functional>
#include <string>
#include <vector>

class Canvas;
class ControllerModel;
class GameModel;
class RectTransform;
class SceneObject;

namespace Quillfen {
class DialogView;
}

// The developer panel over the game scene: content source, level jumps, coins, forced verdicts,
// the prize wheel, languages, every feature flag and the adverts switch, while the game runs. It
// starts closed; in a development run the gear in the display's bottom row opens and closes it.
// In a release run the panel is built but never shows, and the gear is removed.
class DebugManager : public Quillfen::Utils::BaseBehaviour {
public:
    // What the panel acts on; the app hands these in when it builds the game scene.
    struct Actions {
        ControllerModel* app = nullptr;
        GameModel* game = nullptr;
        std::function<void(bool win)> endGame;
        // A verdict is forced only while a level is being played: before the first touch or
        // during the end of a level it would pay the level's rewards twice.
        std::function<bool()> levelRunning;
        std::function<void()> addWheel;
        // Where the A/B group dialog opens; none: the panel offers no such entry.
        Quillfen::DialogView* dialogs = nullptr;
    };

    Canvas* canvas = nullptr;
    RectTransform* holder = nullptr;
    SceneObject* protoLabel = nullptr;
    SceneObject* protoButton = nullptr;
    SceneObject* protoToggle = nullptr;
    std::vector<SceneObject*> items;
    // The show-and-hide button (built in every run, removed outside development runs).
    RectTransform* gear = nullptr;

    static bool IsDevelopmentBuild() { return developmentBuild; }
    static void SetDevelopmentBuild(bool value) { developmentBuild = value; }

    // The panel with its canvas, templates and the show-and-hide button, under `parent`.
    static DebugManager* Build(SceneObject& parent, Actions actions);

    void Init();
    void Destroy();
    SceneObject* AddLabel(const std::string& text);
    SceneObject* AddButton(const std::string& text, std::function<void()> callback);
    SceneObject* AddToggle(const std::string& text, bool isOn, std::function<void(bool)> callback);
    void OnToggleClick();

    // The entry whose text is `text`, or null (tests, tools).
    SceneObject* Find(const std::string& text) const;

protected:
    void Awake() override;

private:
    SceneObject* AddEntry(SceneObject* proto, const std::string& text);
    void ChangeLevel(int offset, bool animate);
    // In the bottom row's corner, or beside the display's shop button while that shows.
    void PlaceGear();

    Actions actions;
    static inline bool developmentBuild = false;
};
