#pragma once
#include <functional>
#include <string>

struct AppOptions;
class Camera;
class ControllerModel;
class GameModel;
class IGameDisplay;
class SceneObject;

// The game scene: camera, light and sky, the tray and knife holders, the pools of every object,
// knife and tray template, the cutting loop with its feedback, the game model and the game
// controller. Loaded by the app controller it plays the app's model and is handed control once
// built; loaded alone (tests, tools) it makes a model from the built-in tables and starts itself.
class PlayScene {
public:
    static constexpr const char* NAME = "GameScene";
    static constexpr const char* ALIAS = "play";  // the name "--scene" has always taken

    // "--scene NAME" and "--level N"; call before the command line is parsed.
    static void AddCommandLineOptions();
    // Decorates the knife and tray templates and registers the scene; call after the templates
    // are registered. Returns the scene to start with: the viewer for --view, else --scene, else
    // this one.
    static std::string Register(const AppOptions& options);

    // The model the scene plays with when no app controller runs (loaded from the built-in tables
    // on first use).
    static ControllerModel& AppModel();
    // Drops the app model (tests).
    static void ResetAppModel();
    // Level and knife tables to load instead of the built-in ones the next time the app model is
    // made (tests, designers trying rows); empty texts restore the built-in tables.
    static void SetTables(std::string levels, std::string blades);
    // The level the scene starts with, when not the stored one (0: the stored level).
    static void SetStartLevel(int level);
    // Builds the screen over the game under the scene's root (the interface code registers it;
    // without one the scene plays with no screen). The display it returns lives under `root`.
    using DisplayBuilder =
        std::function<IGameDisplay*(SceneObject& root, Camera* cameraWorld, GameModel& model, ControllerModel& app)>;
    static void SetDisplayBuilder(DisplayBuilder builder);
};
