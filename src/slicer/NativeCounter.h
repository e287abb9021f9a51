#pragma once
#include <cstdint>

#include "platform/jobs/Allocator.h"
#include "platform/jobs/AtomicCounter.h"

// A 32-bit counter in unmanaged memory shared by the threads of a job; made with count 0.
// Hands out new vertex ids. Dispose frees it; using it after Dispose is a caller error.
class NativeCounter {
public:
    explicit NativeCounter(Allocator label = Allocator::TEMP_JOB);
    ~NativeCounter();
    NativeCounter(const NativeCounter&) = delete;
    NativeCounter& operator=(const NativeCounter&) = delete;

    // Plain increment for the owning thread; returns the new value.
    int32_t Increment();
    int32_t Count() const;
    void SetCount(int32_t value);
    bool IsCreated() const { return counter != nullptr; }
    Allocator Label() const { return label; }
    void Dispose();

    // The view jobs get: only the pointer, with an atomic increment.
    class Concurrent {
    public:
        Concurrent() = default;
        Concurrent(NativeCounter& owner) : counter(owner.counter) {}  // NOLINT: implicit by design
        // Adds 1 atomically and returns the new value.
        int32_t Increment() { return counter->Increment(); }
        // Adds `amount` atomically and returns the new value (a batch reserving its ids).
        int32_t Add(int32_t amount) { return counter->Add(amount); }

    private:
        AtomicCounter* counter = nullptr;
    };

private:
    AtomicCounter* counter;
    Allocator label;
};
