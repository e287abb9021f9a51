#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/jobs/NativeList.h"
#include "slicer/Edge.h"
#include "slicer/MeshDecomposer.h"
#include "slicer/NativeCounter.h"
#include "slicer/SlicePlane.h"
#include "slicer/Triangle.h"

// Cuts every triangle of a list by one plane on the job workers (see CutTable for the cases).
//
// Output is deterministic: fixed batches of BATCH_SIZE triangles first count what they will
// output, prefix sums give each batch its place in the result lists and its first new id, then
// every batch writes its results in input order. Triangles, edges and ids therefore come out
// exactly as a single thread walking the list in order would produce them, on any number of
// workers.
struct CutTrianglesJob2 {
    // Triangles per task; small enough to spread 20 k triangles over a few workers, large
    // enough that task overhead stays below a tenth of the work.
    static constexpr size_t BATCH_SIZE = 1024;

    int32_t VertexData = 0;
    std::span<const Triangle> Triangles;
    // When set, the triangles are read straight from a mesh instead of `Triangles`: triangle i
    // is the one MeshDecomposer::Gather makes of SourceIndices[3i .. 3i + 2], every one of which
    // must be in range. Saves decomposing the triangles the plane drops.
    const MeshDecomposer* Source = nullptr;
    const std::vector<uint32_t>* SourceIndices = nullptr;
    SlicePlane plane;
    // Holds the highest id in use; advanced past the ids this run hands out.
    NativeCounter* IndexCounter = nullptr;
    // Survivors are appended, in input order.
    NativeList<Triangle>* ResultTriangles = nullptr;
    // Cut edges are appended, in input order (slicing mode only; may be null otherwise).
    NativeList<Edge>* Edges = nullptr;
    bool doSlice = true;
    // Survivors get their signed volume as they are written, as a TrianglesSumJob with
    // calculateSum would give them afterwards, without a second pass over them.
    bool calculateVolume = false;

    size_t TriangleCount() const { return Source ? SourceIndices->size() / 3 : Triangles.size(); }

    // Runs the job and waits for it.
    void Run();
    // Runs several jobs that share one IndexCounter as a single parallel pass; ids are handed
    // out job after job, as running them one after the other would.
    static void RunAll(std::span<CutTrianglesJob2> jobs);
};
