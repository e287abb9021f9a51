/*
 * Owns one heap-allocated AtomicCounter from construction until Dispose, which the destructor also
 * calls.
 */
#include "slicer/NativeCounter.h"

#include <cassert>

NativeCounter::NativeCounter(Allocator allocator) : counter(new AtomicCounter(0)), label(allocator) {}

NativeCounter::~NativeCounter() {
    Dispose();
}

int32_t NativeCounter::Increment() {
    assert(counter);
    // Load and store are separate steps: two threads could both read 5 and both return 6.
    int32_t value = counter->Load() + 1;
    counter->Store(value);
    return value;
}

int32_t NativeCounter::Count() const {
    assert(counter);
    return counter->Load();
}

void NativeCounter::SetCount(int32_t value) {
    assert(counter);
    counter->Store(value);
}

void NativeCounter::Dispose() {
    delete counter;
    // Makes a second Dispose harmless, since deleting null does nothing.
    counter = nullptr;
}
