/*
 * Owns one block of memory at a time, tracked as a length in elements and a capacity in bytes.
 * Add, AddRange and ResizeUninitialized all get room through Reserve, the one place that
 * allocates; it moves the elements to a new block and frees the old one. Pointers, spans and
 * iterators taken earlier are therefore stale after any call that grows the list. Moves trade
 * blocks through Swap, so each block keeps a single owner.
 */
#pragma once
#include <cassert>
#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

#include "platform/jobs/Allocator.h"
#include "platform/jobs/ScratchMemory.h"

// Growable list of plain values in recycled page-aligned memory (ScratchMemory). Elements are
// moved with memcpy, so T must be trivially copyable. Jobs read and write it through Data() or
// AsSpan(); resizing is for the owning thread only. Dispose may be called any number of times.
template <typename T>
class NativeList {
    static_assert(std::is_trivially_copyable_v<T>, "NativeList holds plain values only");

public:
    // With the default capacity of 0 nothing is allocated until the first growth.
    explicit NativeList(Allocator allocator = Allocator::TEMP_JOB, size_t initialCapacity = 0) : label(allocator) {
        Reserve(initialCapacity);
    }
    ~NativeList() { Dispose(); }

    NativeList(const NativeList&) = delete;
    NativeList& operator=(const NativeList&) = delete;
    NativeList(NativeList&& other) noexcept { Swap(other); }
    // Disposing first leaves the source empty and no longer created after the swap. A list moved
    // from by construction is empty too, but still counts as created.
    NativeList& operator=(NativeList&& other) noexcept {
        if (this != &other) {
            Dispose();
            Swap(other);
        }
        return *this;
    }

    size_t Length() const { return length; }
    // Rounds down: a 4096-byte block holds 341 elements of 12 bytes, and the last 4 bytes stay
    // unused.
    size_t Capacity() const { return capacityBytes / sizeof(T); }
    bool IsEmpty() const { return length == 0; }
    bool IsCreated() const { return created; }
    Allocator Label() const { return label; }

    T* Data() { return items; }
    const T* Data() const { return items; }
    T& operator[](size_t i) {
        // Checked only in builds without NDEBUG.
        assert(i < length);
        return items[i];
    }
    const T& operator[](size_t i) const {
        assert(i < length);
        return items[i];
    }
    T* begin() { return items; }
    T* end() { return items + length; }
    const T* begin() const { return items; }
    const T* end() const { return items + length; }
    std::span<T> AsSpan() { return {items, length}; }
    std::span<const T> AsSpan() const { return {items, length}; }

    void Add(const T& value) {
        if (length == Capacity()) {
            // Doubling keeps repeated adds cheap: a full list of 16 asks for 32, then 64.
            Reserve(length < 16 ? 16 : length * 2);
        }
        items[length++] = value;
    }

    void AddRange(std::span<const T> values) {
        // An empty span may carry a null pointer, which must not reach memcpy.
        if (values.empty()) {
            return;
        }
        // Asks for exactly the total, without doubling. Reserve up front when appending many small
        // ranges.
        Reserve(length + values.size());
        std::memcpy(static_cast<void*>(items + length), values.data(), values.size() * sizeof(T));
        length += values.size();
    }

    // Keeps the block, so refilling up to the same size allocates nothing.
    void Clear() { length = 0; }

    // New elements are left uninitialised: the caller writes every one before reading.
    void ResizeUninitialized(size_t newLength) {
        // Shrinking changes only the length; the block is kept.
        Reserve(newLength);
        length = newLength;
    }

    void Reserve(size_t count) {
        if (count <= Capacity()) {
            return;
        }
        size_t newCapacity = 0;
        T* block = static_cast<T*>(ScratchMemory::Allocate(count * sizeof(T), newCapacity));
        // A list without elements may have no block yet, so there is nothing to copy from.
        if (length > 0) {
            std::memcpy(static_cast<void*>(block), items, length * sizeof(T));
        }
        // Must follow the copy, which still reads the old block.
        ScratchMemory::Free(items, capacityBytes);
        items = block;
        capacityBytes = newCapacity;
    }

    void Swap(NativeList& other) noexcept {
        std::swap(items, other.items);
        std::swap(length, other.length);
        std::swap(capacityBytes, other.capacityBytes);
        std::swap(label, other.label);
        std::swap(created, other.created);
    }

    // Resets every size with the pointer, so the destructor can run after an explicit call without
    // freeing the block twice.
    void Dispose() {
        ScratchMemory::Free(items, capacityBytes);
        items = nullptr;
        length = 0;
        capacityBytes = 0;
        created = false;
    }

private:
    T* items = nullptr;
    size_t length = 0;
    size_t capacityBytes = 0;
    Allocator label = Allocator::TEMP_JOB;
    bool created = true;
};
