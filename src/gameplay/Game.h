#pragma once
#include "gameplay/GameGoal.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Mesh.h"
#include "platform/tween/TweenHandle.h"
#include "slicer/MeshArrayPool.h"
#include "slicer/UVMap.h"

#include <glm/glm.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

class AudioClip;
class AudioSource;
class Blade;
class BladeData;
class Bendable;
class Board;
class GameHapticManager;
class GameShaderManager;
class GameModel;
class LevelData;
class MeshRenderer;
class SceneObject;
class SliceableObject;
class Transform;

// The cutting loop: reads the finger, moves the tray that carries the object and the knife above
// it, decides when the knife enters the object, has the slicer cut the slice and the new body,
// lets the slice curl while the knife goes down, tears the cut on when the knife is lifted, drops
// finished slices into the bucket and reports cuts, scores and finds to the game model.
//
// Geometry: everything lies in one vertical plane, x along the tray's travel, y up. The tray
// holder (parent of the object, its body and its slices) sits at (trayPosition, 0, 0); the knife
// holder at (BladePosition.x, BladePosition.y, 0). The face of the last cut lies at
// x = trayPosition - LastCutPosition, so the slice the knife would cut now is
// trayPosition - BladePosition.x - LastCutPosition thick.
//
// The frame update lives in Game.cpp, level set-up and end evaluation in GameLevel.cpp, the cut
// itself in GameCut.cpp.
class Game : public Component {
public:
    enum class KnifeState { NONE = 0, CUTTING = 1 };

    // One cut slice. Slices since the last completed cut form a group that is counted as one cut.
    struct Slice {
        float bendPosition = 0.0f;
        float angleMax = 0.0f;
        float radius = 0.0f;
        float volume = 0.0f;
        float thickness = 0.0f;
        bool active = true;
        bool fullCut = false;
        Ref<SceneObject> object;
        Ref<::Bendable> Bendable;
    };

    Game();
    ~Game() override;

    // Scene-set parts: the caller (the scene) fills these before Init.
    GameHapticManager* hapticManager = nullptr;
    GameShaderManager* shaderManager = nullptr;
    Transform* holder = nullptr;
    Transform* bladeHolder = nullptr;
    AudioSource* audioSourceCutting = nullptr;
    AudioSource* audioSourceFx = nullptr;
    std::shared_ptr<AudioClip> defaultSoundLoop;
    std::shared_ptr<AudioClip> defaultSoundEnd;
    AnimationCurve particleCurveScale;
    AnimationCurve particleCurvePosition;
    AnimationCurve touchFactorCurve;

    void Init();
    void Destroy();

    void OnSettingsChanged();
    void OnBladeChange();

    // Level set-up, clean-up and the end of play (GameLevel.cpp).
    void SetLevel(std::shared_ptr<LevelData> levelData, bool animate);
    void GameReady();
    void StopGame(float delay, bool animate);
    void ClearLevel();
    void ResetBendY();
    // Applies the goal's rules; true when it ended the level. Does nothing unless running.
    bool TryEndGame();
    // No further cut can happen: the object's far end has passed the knife, or the tray stands at
    // the furthest it offers and nothing thick enough lies under the knife. Only between cuts.
    bool NoCutLeft() const;
    bool IsThickEnough() const;
    void RemoveCutSubmeshes();

    // Finger input, in bottom-left screen pixels (the camera's convention).
    void TouchStart(glm::vec2 position);
    void TouchMove(glm::vec2 position);
    void TouchEnd(glm::vec2 position);
    bool TouchUI() const;
    // The point under the finger on the knife's plane; (0, 0) when the ray misses it.
    glm::vec2 GetWorldPoint(glm::vec2 screenPoint) const;

    // The cut (GameCut.cpp).
    void StartCutting();
    void EndCutting();
    void CancelCutting();

    void Log(const std::string& text) const;

    float LastCutPosition() const { return lastCutPosition; }
    void SetLastCutPosition(float value) { lastCutPosition = value; }
    ::SliceableObject* SliceableObject() const { return sliceableObject.Get(); }
    const std::shared_ptr<::LevelData>& LevelData() const { return levelData; }
    const std::shared_ptr<::BladeData>& BladeData() const { return bladeData; }
    const Bounds& ObjectBounds() const { return objectBounds; }
    void SetObjectBounds(const Bounds& value) { objectBounds = value; }
    bool IsRunning() const { return running; }
    bool IsReadyToStart() const { return readyToStart; }
    float TrayPosition() const { return trayPosition; }
    // The per-frame tray moves go through here: nothing unless running; capped by the thickest
    // slice the level offers; then the end evaluation runs.
    void SetTrayPosition(float value);

    // Read-outs for the feedback managers, the scene and tests.
    KnifeState State() const { return state; }
    glm::vec2 BladePosition() const { return bladePosition; }
    float CutPosition() const { return cutPosition; }
    float BendPosition() const { return bendPosition; }
    float CuttingBegin() const { return cuttingBegin; }
    float CuttingEnd() const { return cuttingEnd; }
    // The surface kind under the knife (SlicePosition::CutPositionType).
    int CuttingType() const { return cuttingType; }
    float ObjectTop() const { return objectTop; }
    float LosePosition() const { return losePosition; }
    const std::vector<float>& CutTargets() const { return cutTargets; }
    const std::vector<Slice>& Slices() const { return slices; }
    const std::set<int>& SubmeshesCut() const { return submeshesCut; }
    SceneObject* MainPart() const { return mainPart.Get(); }
    ::Blade* CurrentBlade() const { return blade.Get(); }
    ::Board* CurrentBoard() const { return board.Get(); }
    bool IsLifted() const { return lifted; }
    bool IsKnifeMoving() const { return knifeMoving; }
    float BladeSpeedPercent() const { return bladeSpeedPercent; }

    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // UV, normals and colours: the channels the game's objects carry.
    static constexpr VertexData SLICE_CHANNELS = VertexData::UV | VertexData::NORMALS | VertexData::COLOR;

    // After all per-frame updates: holders, bend axis and knife tilt in place.
    void ApplyPlacement();
    // The slice under the knife as the surface probe sees it.
    void Probe();
    void UpdateKnife(float dt, float x0, float y0);
    // Returns false when the frame must end here (a lost level).
    bool UpdateCut(float dt, float& intensity);
    void UpdateBend(float dt);
    float RestHeight() const;
    void StopRetracts();
    void ResetFields();

    Routine coSetLevel(bool animate);
    // Sets up spare arrays with room for the next slice, one channel a frame.
    Routine coPrepareArrays();
    Routine coDoStartCut(Ref<SceneObject> go, std::shared_ptr<Mesh> mesh, float cutPositionPercent, glm::vec3 offset);
    // The slicer's first call: the slice off the current body. Null when nothing was cut.
    std::shared_ptr<Mesh> SliceOffBody(float a, float t, float& volume);
    void DropSlice(Slice& slice, int index, int count);
    // Keeps the vertex arrays of a piece about to be destroyed for the next slice to write into.
    void RecycleArrays(SceneObject& piece);

    GameModel* Model() const;
    Slice* CurrentSlice() { return sliceCurrent >= 0 && sliceCurrent < static_cast<int>(slices.size()) ? &slices[sliceCurrent] : nullptr; }

    KnifeState state = KnifeState::NONE;
    float lastCutPosition = 0.0f;
    int cuttingType = 0;  // SlicePosition::CutPositionType
    float cuttingBegin = -1.0f;
    float cuttingEnd = -1.0f;
    float objectTop = 0.0f;
    float sliceHeight = 0.0f;
    float tearSpeed = 0.0f;
    Ref<SceneObject> mainPart;
    int sliceCurrent = -1;  // index into `slices`, -1 when no slice is being cut
    std::vector<Slice> slices;
    Ref<::Board> board;
    Ref<::Blade> blade;
    Ref<::SliceableObject> sliceableObject;
    Ref<MeshRenderer> sliceableRenderer;
    std::shared_ptr<::LevelData> levelData;
    std::shared_ptr<::BladeData> bladeData;
    Bounds objectBounds;
    // The far end of the object along x, in the tray holder's space (measured at set-up).
    float objectBackLocal = 0.0f;
    // The verdict the latest TryEndGame handed on (NONE when it handed none).
    GameGoal::Verdict endVerdict = GameGoal::Verdict::NONE;
    UVMap uvMap;
    bool running = false;
    bool lifted = false;
    float traySpeed = 0.0f;
    bool hitBoard = false;
    float bladeSpeedPercent = 0.0f;
    float bendSpeed = 0.0f;
    glm::vec2 bladePosition{0.0f, 10.0f};
    float cutPosition = 10.0f;
    float bendPosition = 10.0f;
    float trayPosition = -5.0f;
    float fingerMoveFactor = 1.0f;
    std::set<int> submeshesCut;
    // Found pieces on their way to the display; a level that is cleared takes them along.
    std::vector<Ref<SceneObject>> flyingPieces;
    std::vector<float> cutTargets;
    float losePosition = -1.0f;
    bool readyToStart = false;
    bool knifeMoving = false;
    glm::vec2 grabOffset{0.0f};
    TweenHandle trayRetract;
    TweenHandle bladeRetract;
    glm::vec2 mousePos{0.0f};
    glm::vec2 mousePosPress{0.0f};

    // The arrays of bodies and slices done with; the slice of each cut is written into them. A
    // level keeps only its own: cleared with it, so what they hold goes back with the heap.
    MeshArrayPool spareArrays;
    // Counts cleared levels: a slice dropped in one level and destroyed in the next gives nothing.
    int levelGeneration = 0;
    // Vertex slots the next cut's slice is expected to take, from this cut's (0 before one).
    size_t nextSliceSlots = 0;
    // Frame of the last cut.
    long cutFrame = -1;

    RoutineHandle setLevelRoutine;
    RoutineHandle startCutRoutine;
    RoutineHandle prepareRoutine;
    bool inited = false;
};
