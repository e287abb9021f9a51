#pragma once

// Lifetime label of unmanaged job memory. All labels draw from ScratchMemory; the label records
// the owner's promise: TEMP within one function, TEMP_JOB within a few frames, PERSISTENT until
// disposed.
enum class Allocator { TEMP, TEMP_JOB, PERSISTENT };
