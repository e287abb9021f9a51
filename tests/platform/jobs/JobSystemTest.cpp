#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <cstring>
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
    explicit WorkerScope(int count) { JobSystem::SetWorkerCount(count); }
    ~WorkerScope() { JobSystem::SetWorkerCount(0); }
};

} // namespace

TEST(JobSystemTest, ParallelForCoversTheRangeInFixedBatches)
{
    for (int workers : { 1, 2, 4 }) {
        WorkerScope scope(workers);
        EXPECT_EQ(JobSystem::WorkerCount(), workers);
        for (size_t count : { size_t(0), size_t(1), size_t(1023), size_t(1024), size_t(1025), size_t(10000) }) {
            std::vector<int> hits(count, 0);
            std::vector<std::pair<size_t, size_t>> batches(JobSystem::BatchCount(count, 1024));
            JobSystem::ParallelFor(count, 1024, [&](size_t begin, size_t end) {
                batches[begin / 1024] = { begin, end };
                for (size_t i = begin; i < end; ++i) {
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

TEST(JobSystemTest, ParallelForUsesSeveralThreadsWhenAllowed)
{
    WorkerScope scope(4);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::atomic<int> inFlight{ 0 };
    std::atomic<int> peak{ 0 };
    JobSystem::ParallelFor(64, 1, [&](size_t, size_t) {
        int now = ++inFlight;
        peak = std::max(peak.load(), now);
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
    JobSystem::ParallelFor(64, 1, [&](size_t, size_t) { threads.insert(std::this_thread::get_id()); });
    EXPECT_EQ(threads, std::set<std::thread::id>{ std::this_thread::get_id() });
}

TEST(JobSystemTest, ScheduledJobsRunByCompletion)
{
    for (int workers : { 1, 3 }) {
        WorkerScope scope(workers);
        std::atomic<int> value{ 0 };
        JobHandle handle = JobSystem::Schedule([&] { value = 7; });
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
        EXPECT_EQ(squares[4999], 4999 * 4999);

        std::atomic<bool> ran{ false };
        {
            JobHandle dropped = JobSystem::Schedule([&] { ran = true; });
        }
        EXPECT_TRUE(ran.load()); // a handle completes its job when it goes away
    }
}

TEST(JobSystemTest, AtomicCounterCountsFromEveryThread)
{
    WorkerScope scope(4);
    AtomicCounter counter(5);
    JobSystem::ParallelFor(10000, 100, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            counter.Increment();
        }
    });
    EXPECT_EQ(counter.Load(), 10005);
    EXPECT_EQ(counter.Add(-5), 10000);
}

TEST(NativeListTest, GrowsKeepsContentsAndRecyclesPages)
{
    NativeList<int> list(Allocator::TEMP_JOB);
    EXPECT_TRUE(list.IsCreated());
    for (int i = 0; i < 100000; ++i) {
        list.Add(i);
    }
    ASSERT_EQ(list.Length(), 100000u);
    EXPECT_EQ(list[99999], 99999);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(list.Data()) % ScratchMemory::PAGE_SIZE, 0u);

    NativeList<int> other;
    const int more[] = { 1, 2, 3 };
    other.AddRange(more);
    list.Swap(other);
    EXPECT_EQ(list.Length(), 3u);
    EXPECT_EQ(other.Length(), 100000u);

    void* block = other.Data();
    size_t capacity = other.Capacity();
    other.Dispose();
    other.Dispose(); // twice is harmless
    EXPECT_FALSE(other.IsCreated());
    EXPECT_GE(ScratchMemory::RetainedBytes(), capacity * sizeof(int));
    NativeList<int> reused;
    reused.Reserve(capacity);
    EXPECT_EQ(reused.Data(), block); // the same pages come back

    NativeList<int> moved(std::move(list));
    EXPECT_EQ(moved.Length(), 3u);
    EXPECT_EQ(moved[2], 3);
    moved.ResizeUninitialized(10);
    EXPECT_EQ(moved.Length(), 10u);
    moved.Clear();
    EXPECT_TRUE(moved.IsEmpty());
}

TEST(ScratchMemoryTest, ReleaseSpareKeepsWhatTheHeaviestJobHeldAtOnce)
{
    ScratchMemory::Trim();
    ScratchMemory::ReleaseSpare(); // forget what earlier tests held
    constexpr size_t big = 64 * ScratchMemory::PAGE_SIZE, small = ScratchMemory::PAGE_SIZE;
    // One job holds three big blocks and a small one at once; a later one only one big block.
    size_t capacity = 0;
    std::vector<void*> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(ScratchMemory::Allocate(big, capacity));
    }
    void* little = ScratchMemory::Allocate(small, capacity);
    for (void* b : held) {
        ScratchMemory::Free(b, big);
    }
    ScratchMemory::Free(little, small);
    void* again = ScratchMemory::Allocate(big, capacity);
    ScratchMemory::Free(again, big);
    // Five more free big blocks than any job needed.
    held.clear();
    for (int i = 0; i < 8; ++i) {
        held.push_back(ScratchMemory::Allocate(big, capacity));
    }
    for (size_t i = 3; i < held.size(); ++i) {
        ScratchMemory::Free(held[i], big); // five back now, three still out
    }
    ASSERT_EQ(ScratchMemory::RetainedBytes(), 5 * big + small);

    // Three big blocks are out: with them the eight of the peak come back, so all five free
    // ones stay; the small one too.
    EXPECT_EQ(ScratchMemory::ReleaseSpare(), 0u);
    EXPECT_EQ(ScratchMemory::RetainedBytes(), 5 * big + small);
    for (size_t i = 0; i < 3; ++i) {
        ScratchMemory::Free(held[i], big);
    }
    // Since then at most three were out at once: five of the eight free big blocks go, and the
    // small one, unused since.
    EXPECT_EQ(ScratchMemory::ReleaseSpare(), 5 * big + small);
    EXPECT_EQ(ScratchMemory::RetainedBytes(), 3 * big);
    // With nothing taken since, everything goes.
    EXPECT_EQ(ScratchMemory::ReleaseSpare(), 3 * big);
    EXPECT_EQ(ScratchMemory::RetainedBytes(), 0u);
}
