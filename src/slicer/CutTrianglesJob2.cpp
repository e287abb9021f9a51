/*
 * Cuts the triangles of one or more jobs by their planes in two parallel passes over the same
 * batch plan. The first pass stores a side code per triangle and sums, per batch, what the case
 * table says those codes will output. A serial scan then turns the sums into start positions and
 * ids, and the result lists are grown once to their final size. The second pass reads the stored
 * codes back and writes each batch into its own range, so workers need no locks. Both passes must
 * look codes up with the same doSlice, or batches would overrun their ranges.
 */
#include "slicer/CutTrianglesJob2.h"

#include <cassert>
#include <vector>

#include "platform/jobs/BatchPlan.h"
#include "platform/jobs/JobSystem.h"
#include "slicer/CutTable.h"

namespace {

// Holds amounts after the counting pass; the scan then overwrites each with the batch's start:
// indices into its job's lists and the last id taken before it.
struct BatchCounts {
    size_t triangles = 0;
    size_t edges = 0;
    int64_t ids = 0;
};

}  // namespace

void CutTrianglesJob2::Run() {
    RunAll({this, 1});
}

void CutTrianglesJob2::RunAll(std::span<CutTrianglesJob2> jobs) {
    if (jobs.empty()) {
        return;
    }
    NativeCounter* counter = jobs[0].IndexCounter;
    std::vector<size_t> sizes;
    std::vector<size_t> codeStart;
    size_t total = 0;
    for (const CutTrianglesJob2& job : jobs) {
        assert(job.IndexCounter == counter && "jobs run together share one id counter");
        sizes.push_back(job.TriangleCount());
        // Codes of all lists share one array: lists of 1500 and 700 triangles start at 0 and 1500.
        codeStart.push_back(total);
        total += job.TriangleCount();
    }
    const std::vector<BatchPlan::Batch> plan = BatchPlan::Make(sizes, BATCH_SIZE);
    if (plan.empty()) {
        return;
    }
    NativeList<CutTable::Code> allCodes(Allocator::TEMP_JOB);
    allCodes.ResizeUninitialized(total);
    CutTable::Code* code = allCodes.Data();

    // Pass 1: classify every triangle and count what each batch will write.
    std::vector<BatchCounts> at(plan.size());
    JobSystem::ParallelFor(plan.size(), 1, [&](size_t first, size_t last) {
        for (size_t b = first; b < last; ++b) {
            const BatchPlan::Batch& batch = plan[b];
            const CutTrianglesJob2& job = jobs[batch.list];
            // Points at the list's first code, not the batch's, because ClassifyRange writes at
            // the triangle's index within the list.
            CutTable::Code* out = code + codeStart[batch.list];
            if (job.Source) {
                const glm::vec3* p = job.Source->Positions();
                const uint32_t* index = job.SourceIndices->data();
                CutTable::ClassifyRange(
                    batch.begin, batch.end, job.plane,
                    [p, index](size_t i, int k) -> const glm::vec3& {
                        // Triangle 2, corner 1 reads index[7]. Returning a reference avoids
                        // copying the position.
                        return p[index[3 * i + static_cast<size_t>(k)]];
                    },
                    out);
            } else {
                const Triangle* input = job.Triangles.data();
                CutTable::ClassifyRange(
                    batch.begin, batch.end, job.plane,
                    [input](size_t i, int k) -> const glm::vec3& {
                        return k == 0 ? input[i].posA : (k == 1 ? input[i].posB : input[i].posC);
                    },
                    out);
            }
            BatchCounts sum;
            for (size_t i = batch.begin; i < batch.end; ++i) {
                // The table alone gives the amounts, so nothing is cut or interpolated here.
                const CutTable::Entry& e = CutTable::Lookup(out[i], job.doSlice);
                sum.triangles += e.triangles;
                sum.edges += e.edges;
                sum.ids += e.newVertices;
            }
            at[b] = sum;
        }
    });

    // Exclusive scans: output places per list, ids over everything in plan order.
    std::vector<size_t> triangleBase(jobs.size());
    std::vector<size_t> edgeBase(jobs.size());
    for (size_t j = 0; j < jobs.size(); ++j) {
        // Starting at the current length keeps what the lists already hold.
        triangleBase[j] = jobs[j].ResultTriangles->Length();
        edgeBase[j] = jobs[j].Edges ? jobs[j].Edges->Length() : 0;
    }
    int64_t nextId = counter->Count();
    std::vector<size_t> triangleEnd = triangleBase;
    std::vector<size_t> edgeEnd = edgeBase;
    for (size_t b = 0; b < plan.size(); ++b) {
        size_t list = plan[b].list;
        BatchCounts n = at[b];
        // With 5 triangles already in a list and two batches adding 10 and 4, the starts become 5
        // and 15 and the list's end 19.
        at[b] = {triangleEnd[list], edgeEnd[list], nextId};
        triangleEnd[list] += n.triangles;
        edgeEnd[list] += n.edges;
        nextId += n.ids;
    }
    for (size_t j = 0; j < jobs.size(); ++j) {
        // Must come before the second pass takes Data() pointers, since growing a list can move
        // its storage.
        jobs[j].ResultTriangles->ResizeUninitialized(triangleEnd[j]);
        if (jobs[j].Edges) {
            jobs[j].Edges->ResizeUninitialized(edgeEnd[j]);
        }
    }

    // Pass 2: every batch writes its survivors, edges and new vertices in input order.
    JobSystem::ParallelFor(plan.size(), 1, [&](size_t first, size_t last) {
        for (size_t b = first; b < last; ++b) {
            const BatchPlan::Batch& batch = plan[b];
            CutTrianglesJob2& job = jobs[batch.list];
            const CutTable::Code* codes = code + codeStart[batch.list];
            Triangle* out = job.ResultTriangles->Data() + at[b].triangles;
            Edge* edges = job.Edges ? job.Edges->Data() + at[b].edges : nullptr;
            // Cut takes ids after this value: with the counter at 99, a first batch needing 4 ids
            // takes 100 to 103, and the next starts from 103.
            int32_t lastId = static_cast<int32_t>(at[b].ids);
            const bool slice = job.doSlice;
            // Survivors get their volume while they are still in cache.
            Triangle* written = out;
            // Catches `written` up with `out`, however many triangles the last step added,
            // including none.
            auto volumes = [&] {
                if (job.calculateVolume) {
                    for (; written != out; ++written) {
                        written->CalculateSignedVolume();
                    }
                }
            };
            if (job.Source) {
                const std::vector<uint32_t>& indices = *job.SourceIndices;
                for (size_t i = batch.begin; i < batch.end;) {
                    const CutTable::Entry& e = CutTable::Lookup(codes[i], slice);
                    if (!e.passThrough) {
                        Triangle t;
                        job.Source->Gather(indices, i, i + 1, &t);
                        CutTable::Cut(t, job.plane, codes[i], job.VertexData, slice, lastId, out, edges);
                        volumes();
                        ++i;
                        continue;
                    }
                    // A run of kept or dropped triangles: the kept ones are decomposed in one go.
                    size_t end = i + 1;
                    // Equal `triangles` keeps kept and dropped runs apart, so a run yields either
                    // one output per input or nothing; that is why `out` can advance by end - i.
                    while (end < batch.end && CutTable::Lookup(codes[end], slice).passThrough &&
                           CutTable::Lookup(codes[end], slice).triangles == e.triangles) {
                        ++end;
                    }
                    // A dropped run is skipped without reading its attributes from the mesh.
                    if (e.triangles) {
                        job.Source->Gather(indices, i, end, out);
                        out += end - i;
                        volumes();
                    }
                    i = end;
                }
            } else {
                const Triangle* input = job.Triangles.data();
                for (size_t i = batch.begin; i < batch.end; ++i) {
                    const CutTable::Entry& e = CutTable::Lookup(codes[i], slice);
                    if (e.passThrough) {
                        if (e.triangles) {
                            *out++ = input[i];
                        }
                    } else {
                        CutTable::Cut(input[i], job.plane, codes[i], job.VertexData, slice, lastId, out, edges);
                    }
                    volumes();
                }
            }
        }
    });

    // nextId is now the last id handed out over all jobs.
    counter->SetCount(static_cast<int32_t>(nextId));
}
