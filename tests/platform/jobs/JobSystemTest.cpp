/*
 * Exercises parallel loops, scheduled jobs and the atomic counter, then the page-backed list and
 * the scratch memory whose blocks it reuses. Tests that depend on the number of threads set it
 * through a scoped guard. Loop bodies work on captured locals: plain writes where batches touch
 * separate elements, atomics or a mutex where several threads meet on one object. The list and
 * scratch memory tests read a shared total of retained bytes, so their allocations, frees and
 * checks must stay in order.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/jobs/AtomicCounter.h"
#include "platform/jobs/JobSystem.h"
#include "platform/jobs/NativeList.h"
#include "platform/jobs/ScratchMemory.h"

namespace {

// Restores the worker count a test changed.
struct WorkerScope {
    // The destructor passes 0 rather than the count found on entry, so an inner scope would not
    // bring back an outer scope's count.
    explicit WorkerScope(int count) { JobSystem::SetWorkerCount(count); }
    ~WorkerScope() { JobSystem::SetWorkerCount(0); }
};

}  // namespace

TEST(JobSystemTest, ParallelForCoversTheRangeInFixedBatches) {
    for (int workers : {1, 2, 4}) {
        WorkerScope scope(workers);
        EXPECT_EQ(JobSystem::WorkerCount(), workers);
        for (size_t count : {size_t(0), size_t(1), size_t(1023), size_t(1024), size_t(1025), size_t(10000)}) {
            std::vector<int> hits(count, 0);
            std::vector<std::pair<size_t, size_t>> batches(JobSystem::BatchCount(count, 1024));
            JobSystem::ParallelFor(count, 1024, [&](size_t begin, size_t end) {
                // Batches start at multiples of 1024, so each one has its own slot and needs no
                // lock. A count of 1025 gives {0, 1024} and {1024, 1025}.
                batches[begin / 1024] = {begin, end};
                for (size_t i = begin; i < end; ++i) {
                    // A plain int is enough because no index belongs to two batches; a skipped
                    // index would stay 0 and a repeated one would normally pass 1.
                    ++hits[i];
                }
            });
            for (size_t i = 0; i < count; ++i) {
                ASSERT_EQ(hits[i], 1) << "index " << i << " of " << count;
            }
            for (size_t b = 0; b < batches.size(); ++b) {
                EXPECT_EQ(batches[b].first, b * 1024);
                EXPECT_EQ(batches[b].second, std::min(count, (b + 1) * 1024));
            }
        }
    }
}

TEST(JobSystemTest, ParallelForUsesSeveralThreadsWhenAllowed) {
    WorkerScope scope(4);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::atomic<int> inFlight{0};
    std::atomic<int> peak{0};
    JobSystem::ParallelFor(64, 1, [&](size_t, size_t) {
        int now = ++inFlight;
        peak = std::max(peak.load(), now);
        // Keeps a batch in flight long enough for other workers to take some of the 64; without it
        // one thread might finish them all.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        {
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        }
        --inFlight;
    });
    EXPECT_GT(threads.size(), 1u);
    EXPECT_LE(peak.load(), 4);

    JobSystem::SetWorkerCount(1);
    threads.clear();
    // With one worker the calling thread runs every batch itself, so the set needs no lock here.
    JobSystem::ParallelFor(64, 1, [&](size_t, size_t) { threads.insert(std::this_thread::get_id()); });
    EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST(JobSystemTest, ScheduledJobsRunByCompletion) {
    for (int workers : {1, 3}) {
        WorkerScope scope(workers);
        std::atomic<int> value{0};
        JobHandle handle = JobSystem::Schedule([&] { value = 7; });
        // The job writes to a local through a reference, so it has to finish before that local
        // goes out of scope. Complete also makes the result ready for the checks below.
        handle.Complete();
        EXPECT_TRUE(handle.IsCompleted());
        EXPECT_EQ(value.load(), 7);

        std::vector<int> squares(5000);
        JobHandle loop = JobSystem::ScheduleParallelFor(squares.size(), 256, [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                squares[i] = static_cast<int>(i * i);
            }
        });
        loop.Complete();
        // The last element lies in the short final batch: 19 full batches of 256 end at 4864, and
        // the twentieth covers 4864 to 5000.
        EXPECT_EQ(squares[4999], 4999 * 4999);

        std::atomic<bool> ran{false};
        {
            // The inner block ends the handle's life before the check, while the flag the job
            // writes to is declared outside and outlives it.
            JobHandle dropped = JobSystem::Schedule([&] { ran = true; });
        }
        EXPECT_TRUE(ran.load());  // a handle completes its job when it goes away
    }
}

TEST(JobSystemTest, AtomicCounterCountsFromEveryThread) {
    WorkerScope scope(4);
    AtomicCounter counter(5);
    JobSystem::ParallelFor(10000, 100, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            counter.Increment();
        }
    });
    EXPECT_EQ(counter.Load(), 10005);
    // Add returns the value after the addition: 10005 - 5 = 10000.
    EXPECT_EQ(counter.Add(-5), 10000);
}

TEST(NativeListTest, GrowsKeepsContentsAndRecyclesPages) {
    NativeList<int> list(Allocator::TEMP_JOB);
    EXPECT_TRUE(list.IsCreated());
    for (int i = 0; i < 100000; ++i) {
        list.Add(i);
    }
    ASSERT_EQ(list.Length(), 100000u);
    EXPECT_EQ(list[99999], 99999);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(list.Data()) % ScratchMemory::PAGE_SIZE, 0u);

    NativeList<int> other;
    const int more[] = {1, 2, 3};
    other.AddRange(more);
    // Swap exchanges the contents, so the large block now belongs to the other list, which the
    // steps below dispose of.
    list.Swap(other);
    EXPECT_EQ(list.Length(), 3u);
    EXPECT_EQ(other.Length(), 100000u);

    // The address and capacity have to be read before Dispose, which leaves the list uncreated.
    void* block = other.Data();
    size_t capacity = other.Capacity();
    other.Dispose();
    other.Dispose();  // twice is harmless
    EXPECT_FALSE(other.IsCreated());
    // At least, not exactly: other freed blocks may be retained as well.
    EXPECT_GE(ScratchMemory::RetainedBytes(), capacity * sizeof(int));
    NativeList<int> reused;
    // Asking for the same capacity makes the block just freed a fit for this request.
    reused.Reserve(capacity);
    EXPECT_EQ(reused.Data(), block);  // the same pages come back

    NativeList<int> moved(std::move(list));
    EXPECT_EQ(moved.Length(), 3u);
    EXPECT_EQ(moved[2], 3);
    moved.ResizeUninitialized(10);
    EXPECT_EQ(moved.Length(), 10u);
    moved.Clear();
    EXPECT_TRUE(moved.IsEmpty());
}

TEST(ScratchMemoryTest, HandBackFreesTheFreeBlocksAndLeavesThoseOutToTheirUsers) {
    WorkerScope scope(2);  // the hand-back has the workers shrink their heaps
    // Starts from an empty store, since the checks below compare exact totals and blocks kept from
    // earlier tests would add to them.
    ScratchMemory::Trim();
    constexpr size_t big = 64 * ScratchMemory::PAGE_SIZE;
    size_t capacity = 0;
    void* given = ScratchMemory::Allocate(big, capacity);
    void* held = ScratchMemory::Allocate(big, capacity);
    // Marks the last byte of the block still in use, so that damage by the hand-back would show.
    static_cast<char*>(held)[big - 1] = 1;
    ScratchMemory::Free(given, big);
    // Only the freed block counts as retained; the one still held does not.
    ASSERT_EQ(ScratchMemory::RetainedBytes(), big);

    ScratchMemory::BeginHandBack();
    EXPECT_EQ(ScratchMemory::HandBack(), big);
    EXPECT_EQ(ScratchMemory::RetainedBytes(), 0u);
    EXPECT_EQ(static_cast<char*>(held)[big - 1], 1);  // a block out is its user's
    // Recycling goes on: the block given back now is the one handed out next.
    ScratchMemory::Free(held, big);
    EXPECT_EQ(ScratchMemory::RetainedBytes(), big);
    void* again = ScratchMemory::Allocate(big, capacity);
    EXPECT_EQ(again, held);
    ScratchMemory::Free(again, big);
    EXPECT_EQ(ScratchMemory::HandBack(), big);  // without BeginHandBack too
}
