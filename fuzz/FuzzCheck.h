#pragma once
#include <cstdio>
#include <cstdlib>

#include "platform/core/Log.h"

// A property every input must keep. A failure names the fuzzer and the property and aborts, so
// libFuzzer keeps the input that broke it.
struct FuzzCheck {
    const char* fuzzer;
    void operator()(bool ok, const char* what) const {
        if (!ok) {
            std::fprintf(stderr, "%s fuzz: %s\n", fuzzer, what);
            std::abort();
        }
    }
};

// The readers warn about bad input thousands of times a second: keep it off stderr.
inline void QuietLog() {
    static const bool quiet = (Log::SetStderrEnabled(false), true);
    (void)quiet;
}
