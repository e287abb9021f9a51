#pragma once
#include "gameplay/SliceGroup.h"
#include "gameplay/SpareSliceArrays.h"
#include "platform/core/Object.h"
#include "platform/render/Mesh.h"
#include "slicer/UVMap.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

class Game;
class GameDef;
class SceneObject;
struct SliceResult;

// One cut from the knife's entry to its end: the two slicer calls (the slice off the current
// body, the new body from the whole object), the swap to the new body, the tearing of the cut as
// the knife goes down with the scores and the forbidden heights it passes, and the end of the
// cut, or a Multicut cut broken off. The slices themselves are the group's (SliceGroup).
class GameCutSession {
public:
    enum class KnifeState { NONE = 0, CUTTING = 1 };

    // The object's surface under the knife, in the tray holder's space; -1 off the object.
    struct SurfaceProbe {
        float begin = -1.0f;
        float end = -1.0f;
        int type = 0;  // SlicePosition::CutPositionType
    };

    // Heights the new body's cut faces give a cut.
    struct CutMarks {
        float losePosition = -1.0f;     // the cut loses at or below it; -1 for none
        std::vector<float> cutTargets;  // the cut scores at each, highest first
        bool hasTargets = false;        // the goal scores on cut pieces (else the old ones stay)
    };

    explicit GameCutSession(Game& owner);

    void ReadSurface();
    // The knife meets the object: pushed along, resting, or starting a cut. False when the frame
    // must end (a lost level).
    bool TryEnter(float knifeY0, float begin0);
    void Start();
    // The cut's progress for this frame; false when the frame must end (a lost level).
    bool Update(float dt, float& intensity);
    void End();
    void Cancel();
    void UpdateBend(float dt) { group.UpdateBend(dt, cutPosition, probe.begin, probe.end); }
    void ResetBend();
    // The level's first body.
    void BeginLevel(SceneObject* body);
    // The measured object's UV frame; the spare arrays start growing for the first slice.
    void PrepareFirstCut(const UVMap& map, size_t firstSliceSlots);
    void Clear();
    // The current body goes and the cut's heights go back to rest.
    void DestroyBody();

    KnifeState State() const { return state; }
    float LastCutPosition() const { return lastCutPosition; }
    const SurfaceProbe& Probe() const { return probe; }
    float CutPosition() const { return cutPosition; }
    bool IsLifted() const { return lifted; }
    // Where the cut under way loses and scores (its targets go as they are passed).
    const CutMarks& Marks() const { return marks; }
    SceneObject* MainPart() const { return mainPart.Get(); }
    SliceGroup& Slices() { return group; }
    const SliceGroup& Slices() const { return group; }
    SpareSliceArrays& Arrays() { return arrays; }

    // Reads the marks off the new body: only a piece this cut opens counts.
    static CutMarks ReadMarks(const SliceResult& newBody, const Mesh* bodyMesh, const GameDef& goal);

private:
    // The slicer's first call: the slice off the current body. Null when nothing was cut.
    std::shared_ptr<Mesh> SliceOffBody(float a, float t, float& volume);
    // The slice's scene object on the tray, joining the group as the one under way.
    void AddSlice(std::shared_ptr<Mesh> sliceMesh, float a, float t, float percent, float volume);
    Routine coDoStartCut(Ref<SceneObject> go, std::shared_ptr<Mesh> mesh, float cutPositionPercent, glm::vec3 offset);

    Game& game;
    KnifeState state = KnifeState::NONE;
    float lastCutPosition = 0.0f;
    SurfaceProbe probe;
    float tearSpeed = 0.0f;
    bool lifted = false;
    float cutPosition = 10.0f;
    CutMarks marks;
    Ref<SceneObject> mainPart;
    UVMap uvMap;
    SliceGroup group;
    SpareSliceArrays arrays;
    RoutineHandle startCutRoutine;
};
