#pragma once
#include "gameplay/GameModel.h"
#include "gameplay/IGameDisplay.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <memory>

class AudioClip;
class Camera;
class ParticleSystem;
class Game;
class LevelData;

// Stand-in for the game scene's controller until the level flow with its dialogs, adverts and
// rewards exists: the static accessors the gameplay reaches the scene by, and an end of level
// that stops play, logs the verdict and moves on to the next level.
class GameController : public Component {
public:
    enum class GameEnd { NONE = 0, WIN = 1, LOSE = 2, RESTART = 3, ERROR = 4, MODE_CHANGE = 5 };

    // Scene-set parts.
    GameModel* model = nullptr;
    Camera* cameraWorld = nullptr;
    ::Game* game = nullptr;
    IGameDisplay* ui = nullptr;
    std::shared_ptr<AudioClip> audioLevelWin;
    std::shared_ptr<AudioClip> audioLevelLose;
    ParticleSystem* confetti = nullptr;

    static GameController* Instance() { return instance.Get(); }
    static GameModel* Model();
    static ::Game* Game();
    static IGameDisplay* UI();
    static Camera* CameraWorld();

    // Wires the scene's parts and sets the stored level.
    void Init();
    void Destroy();

    // Stops a waiting end-of-level routine and starts a new one; its first step (stopping play)
    // runs at once, so the level cannot end twice.
    void EndGame(GameEnd endReason);
    void OnLevelChanged(std::shared_ptr<LevelData> data, bool animate, GameModel::LevelChangeData changeData);
    // Unless it is already playing.
    void PlayConfetti();

    GameEnd LastEnd() const { return gameEndType; }

    void OnDestroy() override;

private:
    Routine coEndGame(GameEnd endReason);
    // The player's knife must be one the pools can spawn.
    void CheckCurrentBlade();

    static inline Ref<GameController> instance;
    // The scene-set parts as Init found them; tear-down asks these, as the parts may go first.
    Ref<GameModel> modelRef;
    Ref<::Game> gameRef;
    Ref<Component> uiRef;
    GameEnd gameEndType = GameEnd::NONE;
    RoutineHandle _coEndGame;
    bool animateLevelChange = true;
};

const char* ToString(GameController::GameEnd value);
