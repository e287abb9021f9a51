/*
 * Turns a lose cause into its strings through one table, so both lookups pick the same row and
 * share one fallback.
 */
#include "gameplay/LoseCause.h"

namespace {

struct Names {
    const char* analytics;
    const char* key;
};

// Indexed by the enumerator's value.
constexpr Names NAMES[] = {
    {"none", ""},
    {"sliceTooThick", "lose_too_thick"},
    {"sliceTooThin", "lose_too_thin"},
    {"targetOvershot", "lose_target_overshot"},
    {"forbiddenPiece", "lose_forbidden_piece"},
    {"forbiddenZone", "lose_forbidden_zone"},
    {"cutLimit", "lose_cut_limit"},
    {"objectUsedUp", "lose_object_used_up"},
};

// As unsigned, a negative value becomes huge, so one comparison sends both out-of-range ends to
// the "none" row.
const Names& Of(LoseCause cause) {
    auto i = static_cast<unsigned>(cause);
    return i < sizeof(NAMES) / sizeof(NAMES[0]) ? NAMES[i] : NAMES[0];
}

}  // namespace

const char* ToString(LoseCause cause) {
    return Of(cause).analytics;
}
const char* TranslationKey(LoseCause cause) {
    return Of(cause).key;
}
