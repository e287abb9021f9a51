#pragma once
#include "gameplay/SpareSliceArrays.h"
#include "platform/core/Object.h"
#include "platform/render/Mesh.h"
#include "slicer/UVMap.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

class Bendable;
class Game;
class GameDef;
class SceneObject;
struct SliceResult;

// One cut from the knife's entry to its end: the two slicer calls (the slice off the current
// body, the new body from the whole object), the swap to the new body, the tearing of the cut as
// the knife goes down with the scores and the forbidden heights it passes, the slice's curl, the
// end of the cut with the slices' drop, and a Multicut cut broken off.
class GameCutSession {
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

    // The object's surface under the knife, in the tray holder's space; -1 off the object.
    struct SurfaceProbe {
        float begin = -1.0f;
        float end = -1.0f;
        int type = 0;  // SlicePosition::CutPositionType
    };

    // Heights the new body's cut faces give this cut.
    struct CutMarks {
        float losePosition = -1.0f;      // the cut loses at or below it; -1 for none
        std::vector<float> cutTargets;   // the cut scores at each, highest first
        bool hasTargets = false;         // the goal scores on cut pieces (else the old ones stay)
    };

    explicit GameCutSession(Game& owner);

    void ReadSurface();
    // Step 9 of the frame: the knife meets the object. False when the frame must end (a lost level).
    bool TryEnter(float knifeY0, float begin0);
    void Start();
    // The cut's progress for this frame; false when the frame must end (a lost level).
    bool Update(float dt, float& intensity);
    void End();
    void Cancel();
    void UpdateBend(float dt);
    void PlaceBendAxis() const;
    void ResetBend();
    // The level's first body.
    void BeginLevel(SceneObject* body);
    // The measured object's UV frame; the spare arrays start growing for the first slice.
    void PrepareFirstCut(const UVMap& map, size_t firstSliceSlots);
    void StopRoutines() { startCutRoutine.Stop(); }
    void Clear();
    // The current body goes and the cut's heights go back to rest.
    void DestroyBody();

    KnifeState State() const { return state; }
    float LastCutPosition() const { return lastCutPosition; }
    const SurfaceProbe& Probe() const { return probe; }
    float CutPosition() const { return cutPosition; }
    float BendPosition() const { return bendPosition; }
    bool IsLifted() const { return lifted; }
    float LosePosition() const { return losePosition; }
    const std::vector<float>& CutTargets() const { return cutTargets; }
    const std::vector<Slice>& Slices() const { return slices; }
    SceneObject* MainPart() const { return mainPart.Get(); }
    Slice* CurrentSlice() { return sliceCurrent >= 0 && sliceCurrent < static_cast<int>(slices.size()) ? &slices[sliceCurrent] : nullptr; }
    SpareSliceArrays& Arrays() { return arrays; }

private:
    // The slicer's first call: the slice off the current body. Null when nothing was cut.
    std::shared_ptr<Mesh> SliceOffBody(float a, float t, float& volume);
    // The slice's scene object on the tray and its record, curling from `prev`.
    void AddSlice(std::shared_ptr<Mesh> sliceMesh, float a, float t, float percent, float volume);
    static CutMarks ReadMarks(const SliceResult& newBody, const Mesh* bodyMesh, const GameDef& goal);
    void FinishSlice();
    Routine coDoStartCut(Ref<SceneObject> go, std::shared_ptr<Mesh> mesh, float cutPositionPercent, glm::vec3 offset);
    void DropSlice(Slice& slice, int index, int count);

    Game& game;
    KnifeState state = KnifeState::NONE;
    float lastCutPosition = 0.0f;
    SurfaceProbe probe;
    float sliceHeight = 0.0f;
    float tearSpeed = 0.0f;
    float bendSpeed = 0.0f;
    bool lifted = false;
    float cutPosition = 10.0f;
    float bendPosition = 10.0f;
    float losePosition = -1.0f;
    std::vector<float> cutTargets;
    Ref<SceneObject> mainPart;
    std::vector<Slice> slices;
    int sliceCurrent = -1;  // index into `slices`, -1 when no slice is being cut
    UVMap uvMap;
    SpareSliceArrays arrays;
    RoutineHandle startCutRoutine;
};
