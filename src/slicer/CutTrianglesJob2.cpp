#include "slicer/CutTrianglesJob2.h"

#include <vector>

#include "platform/jobs/JobSystem.h"
#include "slicer/CutTable.h"

namespace {

struct BatchCounts {
    size_t triangles = 0;
    size_t edges = 0;
    int64_t ids = 0;
};

} // namespace

void CutTrianglesJob2::Run()
{
    const size_t count = Triangles.size();
    if (count == 0) {
        return;
    }
    const size_t batches = JobSystem::BatchCount(count, BATCH_SIZE);
    NativeList<CutTable::Code> codes(Allocator::TEMP_JOB);
    codes.ResizeUninitialized(count);
    std::vector<BatchCounts> offsets(batches + 1);

    const Triangle* input = Triangles.data();
    CutTable::Code* codeOut = codes.Data();
    const SlicePlane pl = plane;
    const bool slice = doSlice;
    JobSystem::ParallelFor(count, BATCH_SIZE, [&](size_t begin, size_t end) {
        BatchCounts sum;
        for (size_t i = begin; i < end; ++i) {
            CutTable::Code code = CutTable::Classify(input[i], pl);
            codeOut[i] = code;
            const CutTable::Entry& e = CutTable::Lookup(code, slice);
            sum.triangles += e.triangles;
            sum.edges += e.edges;
            sum.ids += e.newVertices;
        }
        offsets[begin / BATCH_SIZE + 1] = sum;
    });

    for (size_t b = 1; b <= batches; ++b) {
        offsets[b].triangles += offsets[b - 1].triangles;
        offsets[b].edges += offsets[b - 1].edges;
        offsets[b].ids += offsets[b - 1].ids;
    }
    const BatchCounts& total = offsets[batches];

    size_t triangleStart = ResultTriangles->Length();
    ResultTriangles->ResizeUninitialized(triangleStart + total.triangles);
    size_t edgeStart = 0;
    if (Edges) {
        edgeStart = Edges->Length();
        Edges->ResizeUninitialized(edgeStart + total.edges);
    }
    Triangle* triangleOut = ResultTriangles->Data() + triangleStart;
    Edge* edgeOut = Edges ? Edges->Data() + edgeStart : nullptr;
    const int32_t firstId = IndexCounter->Count();
    const int32_t vertexData = VertexData;

    JobSystem::ParallelFor(count, BATCH_SIZE, [&](size_t begin, size_t end) {
        const BatchCounts& at = offsets[begin / BATCH_SIZE];
        Triangle* out = triangleOut + at.triangles;
        Edge* edges = edgeOut ? edgeOut + at.edges : nullptr;
        int32_t lastId = firstId + static_cast<int32_t>(at.ids);
        for (size_t i = begin; i < end; ++i) {
            CutTable::Code code = codeOut[i];
            const CutTable::Entry& e = CutTable::Lookup(code, slice);
            if (e.passThrough) {
                if (e.triangles) {
                    *out++ = input[i];
                }
                continue;
            }
            CutTable::Cut(input[i], pl, code, vertexData, slice, lastId, out, edges);
        }
    });

    IndexCounter->SetCount(firstId + static_cast<int32_t>(total.ids));
}
