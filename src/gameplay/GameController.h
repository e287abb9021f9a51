#pragma once
#include "gameplay/ControllerLocal.h"
#include "gameplay/GameModel.h"
#include "gameplay/IGameDisplay.h"
#include "gameplay/LoseCause.h"
#include "platform/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AudioClip;
class Camera;
class CanvasGroup;
class ParticleSystem;
class Game;
class LevelData;
class Text;
namespace Quillfen::Utils {
class PoolerPart;
}

// The game scene's controller and the owner of level flow: it wires the scene's parts at start,
// sets the stored level and, on each verdict, runs the end of the level (analytics, sounds,
// confetti, coins, the end dialogs, mystery points) and the change to the next level through the
// interstitial placement, the rating prompt and the level-start event. It also drives the
// tutorial hint, the back key and the loading curtain.
//
// The cutting loop reaches the scene's parts through the static accessors, which answer null
// while no game scene runs.
class GameController : public ControllerLocal {
public:
    enum class GameEnd { NONE = 0, WIN = 1, LOSE = 2, RESTART = 3, ERROR = 4, MODE_CHANGE = 5 };

    // Scene-set parts.
    GameModel* model = nullptr;
    Camera* cameraWorld = nullptr;
    ::Game* game = nullptr;
    IGameDisplay* ui = nullptr;  // null: play without a screen
    std::shared_ptr<AudioClip> audioLevelWin;
    std::shared_ptr<AudioClip> audioLevelLose;
    ParticleSystem* confetti = nullptr;
    ParticleSystem* confetti2 = nullptr;
    CanvasGroup* curtain = nullptr;
    CanvasGroup* Tutorial = nullptr;
    // The pools of the levels' objects, knives and trays: at each level change they drop what the
    // coming level does not use (null: nothing is released).
    Ref<Quillfen::Utils::PoolerPart> levelPools;
    ::Text* TutorialText = nullptr;
    // The end-of-level table of the beat dialog (percent of players beaten after a level, or -1);
    // handed in by whoever builds the dialogs. Without it no beat dialog opens.
    std::function<int(int)> percentBeat;

    static GameController* Instance() { return instance.Get(); }
    static GameModel* Model();
    static ::Game* Game();
    static IGameDisplay* UI();
    static Camera* CameraWorld();

    // Wires the scene's parts and sets the stored level.
    void Init() override;
    void Destroy() override;

    // Stops a waiting end-of-level routine and starts a new one; its first step (stopping play)
    // runs at once, so the level cannot end twice.
    // `cause` says why a LOSE was lost (NONE for other verdicts, or a loss forced from outside).
    void EndGame(GameEnd endReason, LoseCause cause = LoseCause::NONE);
    void OnLevelChanged(std::shared_ptr<LevelData> data, bool animate, GameModel::LevelChangeData changeData);
    void AttemptShowInterstitial();
    // The level change goes on after the advert, or without one; the name's misspelling is the
    // game design's.
    void OnInterstitalWatched();
    void OnBackPress();
    void UpdateTutorial();
    void OnPauseChanged(bool paused);
    void OnDialogsUpdate();
    // Unless it is already playing.
    void PlayConfetti();
    void PlayConfetti2();
    // The failure dialog's skip: a rewarded advert at "multiplier"; watched to its end the level is
    // skipped, otherwise retried.
    void OnSkipChosen();
    // The failure dialog's answer: skip (true) or retry (false). Only the first answer counts.
    void LevelFailedCallback(bool skipLevel);
    bool WaitsForLevelFailedChoice() const { return static_cast<bool>(levelFailedCallback); }

    // The dialogs the level flow asked for that the display cannot open yet, by name, in order
    // (logged as "$Dialog# AddDialog: NAME").
    const std::vector<std::string>& RequestedDialogs() const { return requestedDialogs; }

    GameEnd LastEnd() const { return lastEnd; }
    GameEnd EndType() const { return gameEndType; }
    LoseCause LastLoseCause() const { return lastLoseCause; }
    bool TutorialToShow() const { return tutorialToShow; }

    // While the stand-in dialog stack shows nothing, a failure is answered with "retry" after the
    // dialog's show delay (tests switch it off to answer themselves).
    static inline bool interimFailedAnswer = true;
    // The app quits on a back press no one took (tests replace it).
    static inline std::function<void()> QuitApplication;

    void OnDestroy() override;

private:
    Routine coEndGame(GameEnd endReason, LoseCause cause);
    // Once the level is set: the pooled objects it does not use go now; what only they held
    // (meshes, textures, GL objects) and the free heap a frame later, when the engine has
    // removed them.
    void ReleaseUnusedTemplates();
    Routine coUnloadUnused();
    void FinishRelease();
    // The player's knife must be one the pools can spawn.
    void CheckCurrentBlade();
    void FadeCurtain();
    void OpenDialog(const std::string& name);
    void ClearDialogs();

    static inline Ref<GameController> instance;
    // The scene-set parts as Init found them; tear-down asks these, as the parts may go first.
    Ref<GameModel> modelRef;
    Ref<::Game> gameRef;
    Ref<Component> uiRef;
    GameEnd gameEndType = GameEnd::NONE;
    GameEnd lastEnd = GameEnd::NONE;  // the latest verdict, kept after the next level starts
    LoseCause lastLoseCause = LoseCause::NONE;
    RoutineHandle _coEndGame;
    RoutineHandle _coUnloadUnused;
    bool animateLevelChange = true;
    bool tutorialToShow = false;
    bool inited = false;
    std::function<void(bool)> levelFailedCallback;
    std::vector<std::string> requestedDialogs;
};

const char* ToString(GameController::GameEnd value);
