#pragma once
#include "platform/core/Component.h"
#include "slicer/MeshArrayPool.h"

#include <cstddef>

class SceneObject;

// The vertex arrays of bodies and slices done with; the slice of each cut is written into them.
// A level keeps only its own: cleared with it, so what they hold goes back with the heap. Between
// cuts they are grown, one channel a frame, to the room the next slice is expected to take.
class SpareSliceArrays {
public:
    // UV, normals and colours: the channels the game's objects carry.
    static constexpr VertexData CHANNELS = VertexData::UV | VertexData::NORMALS | VertexData::COLOR;

    // The owner runs the routine that grows the arrays.
    explicit SpareSliceArrays(Component& runner) : owner(runner) {}

    // Grows the arrays towards `slots` vertex slots, a step a frame (restarts a running one).
    void Prepare(size_t slots);
    void Prepare() { Prepare(nextSliceSlots); }
    // This frame cut: no growing step in it.
    void MarkCutFrame();
    // The next slice is expected to take at least `slots` vertex slots.
    void ExpectAtLeast(size_t slots);
    size_t ExpectedSlots() const { return nextSliceSlots; }
    // Keeps the vertex arrays of a piece about to be destroyed for the next slice to write into.
    void Recycle(SceneObject& piece);
    void Clear();
    // Counts cleared levels: a slice dropped in one level and destroyed in the next gives nothing.
    int Generation() const { return levelGeneration; }
    MeshArrayPool* Pool() { return &pool; }

private:
    Routine coPrepare();

    Component& owner;
    MeshArrayPool pool;
    int levelGeneration = 0;
    size_t nextSliceSlots = 0;
    long cutFrame = -1;
    RoutineHandle prepareRoutine;
};
