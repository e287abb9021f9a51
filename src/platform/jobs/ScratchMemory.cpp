#include "platform/jobs/ScratchMemory.h"

#include "platform/jobs/JobSystem.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

// Size classes are powers of two from one page up; a request is served from its own class.
constexpr int MIN_SHIFT = 12;
constexpr int CLASS_COUNT = 48 - MIN_SHIFT;
// Keeps a handful of blocks per class and caps the total, so a burst of huge cuts does not pin
// memory for the rest of the process.
constexpr size_t MAX_BLOCKS_PER_CLASS = 16;
constexpr size_t MAX_RETAINED_BYTES = size_t(1) << 30;

struct Pool {
    std::mutex mutex;
    std::array<std::vector<void*>, CLASS_COUNT> free;
    size_t retained = 0;
};

// The C heap's trim threshold to go back to after a hand-back (glibc's default until set).
struct HeapSettings {
    std::mutex mutex;
    size_t trimBytes = 128 * 1024;
    bool handingBack = false;
};
// While handing back: the free end of an arena above this goes (glibc's default threshold).
constexpr size_t HAND_BACK_TRIM = 128 * 1024;
// Freeing a heap block of at least 64 KB is what makes glibc look at the free end of the block's
// arena; this one is well above that and well under the mmap threshold.
constexpr size_t ARENA_PROBE_BYTES = 256 * 1024;

HeapSettings& TheHeap() {
    static HeapSettings* heap = new HeapSettings();  // never destroyed, as the pool
    return *heap;
}

#if defined(__GLIBC__)
// glibc gives back the free end of a thread's arena only when a large block of that arena is
// freed above the trim threshold, and malloc_trim leaves it alone; so a worker that once cut a
// large body kept that memory for good. With the threshold low, each worker that takes one of
// these short tasks frees such a block in its own arena. The tasks wait a little so that idle
// workers take a share instead of the caller running them all.
void ShrinkWorkerArenas() {
    const size_t tasks = static_cast<size_t>(std::max(1, JobSystem::WorkerCount())) * 4;
    JobSystem::ParallelFor(tasks, 1, [](size_t, size_t) {
        if (void* block = std::malloc(ARENA_PROBE_BYTES)) {
            static_cast<volatile char*>(block)[0] = 0;
            std::free(block);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    });
}
#endif

Pool& ThePool() {
    static Pool* pool = new Pool();  // never destroyed: blocks may be freed during static teardown
    return *pool;
}

int ClassOf(size_t bytes) {
    size_t rounded = std::bit_ceil(bytes < ScratchMemory::PAGE_SIZE ? ScratchMemory::PAGE_SIZE : bytes);
    return std::countr_zero(rounded) - MIN_SHIFT;
}

}  // namespace

void* ScratchMemory::Allocate(size_t bytes, size_t& capacity) {
    capacity = 0;
    if (bytes == 0) {
        return nullptr;
    }
    if (bytes > (size_t(1) << (CLASS_COUNT + MIN_SHIFT - 1))) {
        throw std::bad_alloc();
    }
    int sizeClass = ClassOf(bytes);
    size_t size = size_t(1) << (sizeClass + MIN_SHIFT);
    Pool& pool = ThePool();
    {
        std::lock_guard lock(pool.mutex);
        auto& list = pool.free[static_cast<size_t>(sizeClass)];
        if (!list.empty()) {
            void* block = list.back();
            list.pop_back();
            pool.retained -= size;
            capacity = size;
            return block;
        }
    }
    void* block = std::aligned_alloc(PAGE_SIZE, size);
    if (!block) {
        throw std::bad_alloc();
    }
    capacity = size;
    return block;
}

void ScratchMemory::Free(void* block, size_t capacity) {
    if (!block) {
        return;
    }
    // Another capacity would file the block under a size class it is too small for.
    assert(std::has_single_bit(capacity) && capacity >= PAGE_SIZE && ClassOf(capacity) < CLASS_COUNT &&
           "Free takes the capacity Allocate reported");
    int sizeClass = ClassOf(capacity);
    Pool& pool = ThePool();
    {
        std::lock_guard lock(pool.mutex);
        auto& list = pool.free[static_cast<size_t>(sizeClass)];
        if (list.size() < MAX_BLOCKS_PER_CLASS && pool.retained + capacity <= MAX_RETAINED_BYTES) {
            list.push_back(block);
            pool.retained += capacity;
            return;
        }
    }
    std::free(block);
}

size_t ScratchMemory::RetainedBytes() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return pool.retained;
}

void ScratchMemory::Trim() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    for (auto& list : pool.free) {
        for (void* block : list) {
            std::free(block);
        }
        list.clear();
    }
    pool.retained = 0;
}

size_t ScratchMemory::HandBack() {
    // Freed while the hand-back is open: blocks that worker threads made shrink their arenas.
    const size_t bytes = RetainedBytes();
    Trim();
#if defined(__GLIBC__)
    HeapSettings& heap = TheHeap();
    std::lock_guard lock(heap.mutex);
    if (heap.handingBack) {
        ShrinkWorkerArenas();
    }
    // Free pages inside every arena, and the free end of the main one.
    malloc_trim(0);
    if (heap.handingBack) {
        heap.handingBack = false;
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(heap.trimBytes));
    }
#endif
    return bytes;
}

void ScratchMemory::BeginHandBack() {
#if defined(__GLIBC__)
    HeapSettings& heap = TheHeap();
    std::lock_guard lock(heap.mutex);
    if (heap.handingBack) {
        return;
    }
    heap.handingBack = true;
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(HAND_BACK_TRIM));
#endif
}

void ScratchMemory::SetHeapThresholds(size_t mmapBytes, size_t trimBytes) {
#if defined(__GLIBC__)
    HeapSettings& heap = TheHeap();
    std::lock_guard lock(heap.mutex);
    heap.trimBytes = trimBytes;
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(mmapBytes));
    if (!heap.handingBack) {
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(trimBytes));
    }
#else
    (void)mmapBytes;
    (void)trimBytes;
#endif
}

void ScratchMemory::RetainHeapPages() {
    static std::once_flag once;
    // Blocks up to 32 MB come from the heap (glibc's own ceiling for its adaptive threshold),
    // and up to 256 MB of free heap stays mapped.
    std::call_once(once, [] { SetHeapThresholds(size_t(32) << 20, size_t(256) << 20); });
}
