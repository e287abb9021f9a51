/*
 * Turns touch phases into the names used in record files and back; both directions read one table,
 * so a written name parses to the same phase.
 */
#include "platform/input/Touch.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<TouchPhase, std::string_view>, 5> kPhaseNames{{
    {TouchPhase::BEGAN, "began"},
    {TouchPhase::MOVED, "moved"},
    {TouchPhase::STATIONARY, "stationary"},
    {TouchPhase::ENDED, "ended"},
    {TouchPhase::CANCELED, "canceled"},
}};
}  // namespace

std::string_view TouchPhaseName(TouchPhase phase) {
    for (auto& [p, name] : kPhaseNames) {
        if (p == phase) return name;
    }
    return "unknown";
}

bool ParseTouchPhase(std::string_view text, TouchPhase& phase) {
    for (auto& [p, name] : kPhaseNames) {
        // The match is exact: "Began" is refused.
        if (name == text) {
            phase = p;
            return true;
        }
    }
    return false;
}
