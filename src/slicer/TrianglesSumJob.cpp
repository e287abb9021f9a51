/*
 * Moves cut triangles from queues into record lists, computes their volumes in parallel, and adds
 * up stored volumes. Moving comes first and runs serially, so the parallel pass sees lists that no
 * longer change. Summing reads the stored volumes, so they must have been calculated beforehand.
 */
#include "slicer/TrianglesSumJob.h"

#include <vector>

#include "platform/jobs/BatchPlan.h"
#include "platform/jobs/JobSystem.h"

void TrianglesSumJob::Run() {
    RunAll({this, 1});
}

void TrianglesSumJob::RunAll(std::span<TrianglesSumJob> jobs) {
    std::vector<size_t> sizes;
    for (TrianglesSumJob& job : jobs) {
        if (job.List->IsEmpty()) {
            // Exchanging buffers avoids copying the triangles; a list that already holds some is
            // appended to instead.
            job.List->Swap(*job.Queue);
        } else {
            job.List->AddRange(job.Queue->AsSpan());
        }
        job.Queue->Clear();
        // A size of 0 leaves the job without work but keeps its place, since plan entries refer to
        // jobs by index.
        sizes.push_back(job.calculateSum ? job.List->Length() : 0);
    }
    const std::vector<BatchPlan::Batch> plan = BatchPlan::Make(sizes, SUM_BLOCK);
    JobSystem::ParallelFor(plan.size(), 1, [&](size_t first, size_t last) {
        for (size_t b = first; b < last; ++b) {
            Triangle* triangles = jobs[plan[b].list].List->Data();
            for (size_t i = plan[b].begin; i < plan[b].end; ++i) {
                triangles[i].CalculateSignedVolume();
            }
        }
    });
}

double TrianglesSumJob::SumVolumes(std::span<const std::span<const Triangle>> lists, bool parallel) {
    std::vector<size_t> sizes;
    for (const auto& list : lists) {
        sizes.push_back(list.size());
    }
    const std::vector<BatchPlan::Batch> plan = BatchPlan::Make(sizes, SUM_BLOCK);
    std::vector<double> partial(plan.size(), 0.0);
    auto body = [&](size_t first, size_t last) {
        for (size_t b = first; b < last; ++b) {
            const std::span<const Triangle>& list = lists[plan[b].list];
            double sum = 0.0;
            for (size_t i = plan[b].begin; i < plan[b].end; ++i) {
                sum += list[i].volume;
            }
            // Each batch writes only its own slot, so no locking is needed, and adding the slots
            // in order below keeps rounding independent of thread timing.
            partial[b] = sum;
        }
    };
    if (parallel) {
        JobSystem::ParallelFor(plan.size(), 1, body);
    } else {
        body(0, plan.size());
    }
    double total = 0.0;
    for (double p : partial) {
        total += p;
    }
    return total;
}
