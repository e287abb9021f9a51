#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/jobs/NativeList.h"
#include "platform/render/Mesh.h"
#include "slicer/BuildMeshJob.h"
#include "slicer/NativeCounter.h"
#include "slicer/SlicePlane.h"
#include "slicer/Triangle.h"

// Splits the triangles of several lists along a row of planes in insertion mode (every piece
// kept, no edges) in one pass over the data. The pieces of one input triangle stay together, in
// list order; a counting pass and prefix sums over the batches place every batch's pieces and
// ids, so the result is the same on any number of workers.
//
// Parallel planes (the subdivision of a slice) are cut strip by strip (BandCutter): each
// triangle once into the strips between the planes, new ids in triangle order. Any other row is
// cut as plane after plane would cut it, each plane over every list in order (CutTrianglesJob2
// with doSlice false): each triangle is taken through all planes at once and the ids a plane
// hands out are placed with prefix sums over (plane, list, batch), in the order the
// plane-by-plane walk would hand them out.
struct InsertPlanesJob {
    struct Record {
        std::span<const Triangle> triangles;
        int32_t vertexData = 0;
        // Receives the pieces, in order; must not alias `triangles`.
        NativeList<Triangle>* result = nullptr;
    };

    std::span<const SlicePlane> Planes;
    std::vector<Record> Records;
    // Holds the highest id in use; advanced past the ids handed out.
    NativeCounter* IndexCounter = nullptr;

    // Runs the job and waits for it.
    void Run();

    // Gets the highest id in use after the job and each record's number of pieces; returns one
    // BuildMeshJob per record with room for 3 indices per piece (its Triangles are not read).
    using MeshPreparer = std::function<std::vector<BuildMeshJob>(int32_t maxVerticeId, std::span<const size_t> pieces)>;

    // Runs the job writing every piece straight into an output mesh instead of the result
    // lists (left untouched): piece k of record r becomes triangle k of job r, exactly as
    // BuildMeshJob::RunAll over the lists Run fills would write it. Returns each record's
    // bounds as RunAll does. Saves storing the pieces and reading them back.
    std::vector<Bounds> RunIntoMesh(const MeshPreparer& prepare);

private:
    struct Counted;
    bool Count(Counted& c);
    void CountByPlanes(Counted& c, std::vector<size_t>& pieces);
    template <typename Body>
    void Write(const Counted& c, Body&& body);
};
