#include "slicer/TrianglesSumJob.h"

#include <algorithm>
#include <vector>

#include "platform/jobs/JobSystem.h"

void TrianglesSumJob::Run()
{
    if (List->IsEmpty()) {
        List->Swap(*Queue);
    } else {
        List->AddRange(Queue->AsSpan());
    }
    Queue->Clear();
    if (!calculateSum) {
        return;
    }
    Triangle* triangles = List->Data();
    JobSystem::ParallelFor(List->Length(), SUM_BLOCK, [triangles](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            triangles[i].CalculateSignedVolume();
        }
    });
}

double TrianglesSumJob::SumVolumes(std::span<const Triangle> triangles, bool parallel)
{
    size_t blocks = JobSystem::BatchCount(triangles.size(), SUM_BLOCK);
    std::vector<double> partial(blocks, 0.0);
    auto sumBlock = [&](size_t begin, size_t end) {
        double sum = 0.0;
        for (size_t i = begin; i < end; ++i) {
            sum += triangles[i].volume;
        }
        partial[begin / SUM_BLOCK] = sum;
    };
    if (parallel) {
        JobSystem::ParallelFor(triangles.size(), SUM_BLOCK, sumBlock);
    } else {
        for (size_t b = 0; b < blocks; ++b) {
            sumBlock(b * SUM_BLOCK, std::min(triangles.size(), (b + 1) * SUM_BLOCK));
        }
    }
    double total = 0.0;
    for (double p : partial) {
        total += p;
    }
    return total;
}
