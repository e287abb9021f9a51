#pragma once
#include <cstddef>
#include <span>
#include <vector>

// Fixed batches over several lists at once, so one parallel pass covers them all: list after
// list, each cut into batches of `batchSize` items (the last of a list may be shorter). The
// plan depends only on the sizes, never on the worker count, which is what makes per-batch
// outputs deterministic. Run it with JobSystem::ParallelFor(plan.size(), 1, ...).
struct BatchPlan {
    struct Batch {
        size_t list;
        size_t begin;
        size_t end;
    };

    static std::vector<Batch> Make(std::span<const size_t> sizes, size_t batchSize) {
        std::vector<Batch> batches;
        for (size_t l = 0; l < sizes.size(); ++l) {
            for (size_t begin = 0; begin < sizes[l]; begin += batchSize) {
                batches.push_back({l, begin, begin + batchSize < sizes[l] ? begin + batchSize : sizes[l]});
            }
        }
        return batches;
    }
};
