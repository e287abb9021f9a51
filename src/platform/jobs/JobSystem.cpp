/*
 * Runs all jobs in one shared oneTBB arena, built on first use or by SetWorkerCount.
 * ParallelForImpl blocks until its batches are done, while Schedule returns a handle whose State
 * ties a task group to the arena it was started in. The handle waits in that same arena, on
 * Complete or at the latest on destruction.
 */
#include "platform/jobs/JobSystem.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include <tbb/blocked_range.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

struct JobHandle::State {
    tbb::task_arena* arena = nullptr;
    tbb::task_group group;
    // Set by Complete once the wait has returned, not by the job.
    bool completed = false;
};

namespace {

struct Arena {
    std::mutex mutex;
    int workers = 0;
    std::unique_ptr<tbb::task_arena> arena;
};

Arena& TheArena() {
    static Arena* state = new Arena();  // outlives every static that might still run jobs
    return *state;
}

// The lock covers creation and lookup only. The returned reference outlives it, so the arena must
// not be replaced while a caller still uses it.
tbb::task_arena& CurrentArena(int* workers = nullptr) {
    Arena& a = TheArena();
    std::lock_guard lock(a.mutex);
    if (!a.arena) {
        a.workers = JobSystem::DefaultWorkerCount();
        a.arena = std::make_unique<tbb::task_arena>(a.workers, 1);
    }
    if (workers) {
        *workers = a.workers;
    }
    return *a.arena;
}

}  // namespace

JobHandle::~JobHandle() {
    Complete();
}

JobHandle& JobHandle::operator=(JobHandle&& other) noexcept {
    if (this != &other) {
        // The job held so far must finish before its State, and the task group in it, is let go.
        Complete();
        state = std::move(other.state);
    }
    return *this;
}

void JobHandle::Complete() {
    if (!state || state->completed) {
        return;
    }
    // Waiting inside the arena lets this thread run the job itself.
    state->arena->execute([&] { state->group.wait(); });
    state->completed = true;
}

bool JobHandle::IsCompleted() const {
    return !state || state->completed;
}

int JobSystem::DefaultWorkerCount() {
    return std::max(1, tbb::info::default_concurrency());
}

void JobSystem::SetWorkerCount(int count) {
    Arena& a = TheArena();
    std::lock_guard lock(a.mutex);
    a.workers = count <= 0 ? DefaultWorkerCount() : count;
    // Destroys the previous arena. Handles keep a raw pointer to it, so complete them first.
    a.arena = std::make_unique<tbb::task_arena>(a.workers, 1);
}

int JobSystem::WorkerCount() {
    int workers = 0;
    CurrentArena(&workers);
    return workers;
}

void JobSystem::ParallelForImpl(size_t count, size_t batchSize, void* ctx, Trampoline fn) {
    if (count == 0) {
        return;
    }
    // BatchCount returns 0 for a batch size of 0, which would drop the work. Count 10 with size 4
    // gives 3 batches: [0,4), [4,8) and [8,10).
    batchSize = std::max<size_t>(batchSize, 1);
    size_t batches = BatchCount(count, batchSize);
    int workers = 0;
    tbb::task_arena& arena = CurrentArena(&workers);
    if (batches == 1 || workers == 1) {
        for (size_t b = 0; b < batches; ++b) {
            fn(ctx, b * batchSize, std::min(count, (b + 1) * batchSize));
        }
        return;
    }
    // The range counts batches, and grain 1 with the simple partitioner splits it down to single
    // ones. `ctx` points at the caller's body, which stays alive because execute blocks.
    arena.execute([&] {
        tbb::parallel_for(
            tbb::blocked_range<size_t>(0, batches, 1),
            [&](const tbb::blocked_range<size_t>& range) {
                for (size_t b = range.begin(); b != range.end(); ++b) {
                    fn(ctx, b * batchSize, std::min(count, (b + 1) * batchSize));
                }
            },
            tbb::simple_partitioner());
    });
}

void JobSystem::Wake() {
    int workers = 0;
    tbb::task_arena& arena = CurrentArena(&workers);
    if (workers > 1) {
        arena.enqueue([] {});
    }
}

JobHandle JobSystem::Schedule(std::function<void()> job) {
    auto state = std::make_shared<JobHandle::State>();
    state->arena = &CurrentArena();
    // execute returns after the lambda has run, so capturing locals by reference is fine; the job
    // itself is moved into the group.
    state->arena->execute([&] { state->group.run(std::move(job)); });
    return JobHandle(std::move(state));
}

JobHandle JobSystem::ScheduleParallelFor(size_t count, size_t batchSize, std::function<void(size_t, size_t)> body) {
    return Schedule([count, batchSize, body = std::move(body)] { ParallelFor(count, batchSize, body); });
}
