#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "platform/jobs/NativeList.h"
#include "slicer/Triangle.h"

// Hands a cut's output over to a submesh record and gives every triangle its signed volume.
struct TrianglesSumJob {
    // Volumes are summed in blocks of this many triangles, each block in double precision and
    // the blocks in order, so the sum is the same however the work is spread.
    static constexpr size_t SUM_BLOCK = 1024;

    // The cut's output; left empty.
    NativeList<Triangle>* Queue = nullptr;
    // The record's (emptied) list; receives every triangle in order.
    NativeList<Triangle>* List = nullptr;
    bool calculateSum = true;

    // Runs the job and waits for it.
    void Run();
    // Runs several jobs as one parallel pass.
    static void RunAll(std::span<TrianglesSumJob> jobs);

    // Sum of the volumes of every triangle of every list, identical for the parallel and the
    // serial form.
    static double SumVolumes(std::span<const std::span<const Triangle>> lists, bool parallel);
};
