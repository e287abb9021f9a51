#pragma once
#include <cstddef>
#include <functional>
#include <type_traits>

#include "platform/jobs/JobHandle.h"

// The engine's job system over oneTBB. Work runs in one task arena whose size is the worker
// count: the calling thread counts as one worker, so a count of 1 runs every job on the caller.
//
// ParallelFor splits [0, count) into fixed batches of `batchSize` (the last may be shorter) and
// calls body(begin, end) once per batch. Batch boundaries depend only on count and batchSize,
// never on the worker count, so code that writes per-batch results gets the same output on any
// machine. Per-task overhead is a few microseconds: batches of ~1024 small items are about
// right; batches of a handful of items are slower than running serially.
class JobSystem {
public:
    // count <= 0 selects every core available to the process. Not while jobs are running.
    static void SetWorkerCount(int count);
    static int WorkerCount();
    static int DefaultWorkerCount();

    template <typename Body>
    static void ParallelFor(size_t count, size_t batchSize, Body&& body) {
        using Fn = std::remove_reference_t<Body>;
        ParallelForImpl(count, batchSize, const_cast<void*>(static_cast<const void*>(&body)),
                        [](void* ctx, size_t begin, size_t end) { (*static_cast<Fn*>(ctx))(begin, end); });
    }

    static size_t BatchCount(size_t count, size_t batchSize) {
        return batchSize == 0 ? 0 : (count + batchSize - 1) / batchSize;
    }

    // Starts waking the workers for parallel work the caller is about to hand out, so the time
    // a sleeping worker takes to get going overlaps the caller's own set-up instead of the
    // first batches (which the caller would otherwise run alone). Costs one empty task; does
    // nothing with a single worker.
    static void Wake();

    // A single job on a worker thread.
    static JobHandle Schedule(std::function<void()> job);
    // ParallelFor as a job of its own; `body` is copied into the job.
    static JobHandle ScheduleParallelFor(size_t count, size_t batchSize, std::function<void(size_t, size_t)> body);

private:
    using Trampoline = void (*)(void*, size_t, size_t);
    static void ParallelForImpl(size_t count, size_t batchSize, void* ctx, Trampoline fn);
};
