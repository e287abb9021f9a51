#pragma once
#include <cstddef>

// Page-aligned blocks for job data, recycled instead of returned to the system. Freshly mapped
// pages cost a page fault per 4 KB on first write, which made copying a 3 MB triangle list into
// new memory slower than the whole cut; a block handed back here keeps its pages, so the next
// call of the same size writes at cache speed. Page alignment also keeps large copies clear of
// the 4 KB aliasing slow path. Thread-safe.
class ScratchMemory {
public:
    static constexpr size_t PAGE_SIZE = 4096;

    // Returns a block of at least `bytes` (its real size in `capacity`), never null for
    // bytes > 0; throws std::bad_alloc when the system has no memory. bytes == 0 gives null.
    static void* Allocate(size_t bytes, size_t& capacity);
    // `capacity` must be the value Allocate reported for this block.
    static void Free(void* block, size_t capacity);

    // Bytes held in free blocks.
    static size_t RetainedBytes();
    // Returns every free block to the system.
    static void Trim();
    // Until the next HandBack, the C heap gives back the free memory at the end of each of its
    // arenas as soon as something large there is freed. Threads other than the caller have
    // arenas of their own, which only such a free can shrink; call it before dropping what a
    // pause in the work (a scene change) no longer needs.
    static void BeginHandBack();
    // Returns every free block to the system, has each job worker shrink its arena, hands the C
    // heap's free pages back and restores the thresholds BeginHandBack lowered. For a pause in
    // the work: the blocks and pages the next job needs are faulted in again by that job (what
    // what the last stretch of work used is not what the next one uses). Returns the scratch bytes
    // freed.
    static size_t HandBack();

    // Makes the C heap keep freed memory instead of unmapping or trimming it after each free,
    // so results that must live in ordinary containers (a slicer's output mesh, replacing the
    // previous one every cut) land on pages that are already mapped. Process-wide; idempotent;
    // a no-op where the C library has no such control.
    static void RetainHeapPages();
    // The C heap's thresholds in bytes: blocks from `mmapBytes` up get pages of their own, and
    // free memory at the end of an arena goes back once it reaches `trimBytes`. RetainHeapPages
    // sets 32 MB and 256 MB.
    static void SetHeapThresholds(size_t mmapBytes, size_t trimBytes);
};
