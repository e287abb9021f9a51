#pragma once
#include "platform/core/Log.h"

#include <string>

// The cutting loop's log lines carry one prefix.
inline void SlicerLog(const std::string& text) {
    Log::Info("[Slicer]: " + text);
}
