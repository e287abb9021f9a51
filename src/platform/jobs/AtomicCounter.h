#pragma once
#include <atomic>
#include <cstdint>

// A 32-bit counter shared by job threads, alone on its cache line so that neighbours written by
// other threads do not slow the increments down.
class alignas(64) AtomicCounter {
public:
    explicit AtomicCounter(int32_t start = 0) : value(start) {}

    // Adds one atomically and returns the new value.
    int32_t Increment() { return value.fetch_add(1, std::memory_order_relaxed) + 1; }
    // Adds `amount` atomically and returns the new value.
    int32_t Add(int32_t amount) { return value.fetch_add(amount, std::memory_order_relaxed) + amount; }
    int32_t Load() const { return value.load(std::memory_order_relaxed); }
    void Store(int32_t v) { value.store(v, std::memory_order_relaxed); }

private:
    std::atomic<int32_t> value;
};
