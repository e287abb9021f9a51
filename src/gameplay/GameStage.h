#pragma once
#include "gameplay/FoundPieces.h"
#include "gameplay/GameGoal.h"
#include "gameplay/LevelEnd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Mesh.h"

#include <memory>

class Blade;
class BladeData;
class Board;
class Game;
class LevelData;
class MeshRenderer;
class SliceableObject;

// One level on the tray: its set-up (the object, its first body, the board and the knife
// spawned, the object measured, tray and knife brought in), the start of play at the first
// touch, the stop and the clean-up, and the end evaluation that hands the goal's verdict on.
class GameStage {
public:
    explicit GameStage(Game& owner) : game(owner), found(owner) {}

    void SetLevel(std::shared_ptr<::LevelData> data, bool animate);
    // The knife the level uses now (the shop's choice or the level's own), spawned afresh.
    void OnBladeChange();
    void GameReady();
    // The first touch of a ready level starts play; a touch on a paused one resumes it.
    void OnFingerDown();
    void StopGame(float delay, bool animate);
    void Clear();
    void UpdateProgress() const;
    // Applies the goal's rules; true when it ended the level. Does nothing unless running.
    bool TryEndGame();
    LevelEnd::Room EndRoom() const;
    bool IsThickEnough() const;
    // The knife's height at rest above the object.
    float RestHeight() const;

    const std::shared_ptr<::LevelData>& LevelData() const { return levelData; }
    const std::shared_ptr<::BladeData>& BladeData() const { return bladeData; }
    const Bounds& ObjectBounds() const { return objectBounds; }
    float ObjectTop() const { return objectTop; }
    bool IsRunning() const { return running; }
    bool IsReadyToStart() const { return readyToStart; }
    ::SliceableObject* SliceableObject() const { return sliceableObject.Get(); }
    MeshRenderer* SliceableRenderer() const { return sliceableRenderer.Get(); }
    ::Blade* CurrentBlade() const { return blade.Get(); }
    ::Board* CurrentBoard() const { return board.Get(); }
    // The verdict the latest TryEndGame handed on (NONE when it handed none).
    GameGoal::Verdict EndVerdict() const { return endVerdict; }
    FoundPieces& Found() { return found; }

private:
    Routine coSetLevel(bool animate);
    // The object, the board and the first body; false when the level cannot be played.
    bool SpawnPieces();
    // Bounds, side map, top and sizes of the object, read a frame after its body was made; false
    // when the object went meanwhile.
    bool MeasureObject();

    Game& game;
    std::shared_ptr<::LevelData> levelData;
    std::shared_ptr<::BladeData> bladeData;
    Ref<::Blade> blade;
    Ref<::Board> board;
    Ref<::SliceableObject> sliceableObject;
    Ref<MeshRenderer> sliceableRenderer;
    Bounds objectBounds;
    // The far end of the object along x, in the tray holder's space (measured at set-up).
    float objectBackLocal = 0.0f;
    float objectTop = 0.0f;
    bool running = false;
    bool readyToStart = false;
    GameGoal::Verdict endVerdict = GameGoal::Verdict::NONE;
    FoundPieces found;
    RoutineHandle setLevelRoutine;
};
