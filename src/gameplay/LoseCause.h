#pragma once

// Why a level was lost: carried with the verdict to the failure dialog and the analytics event.
enum class LoseCause {
    NONE = 0,
    SLICE_TOO_THICK,  // an equal or target slice above its band
    SLICE_TOO_THIN,   // an equal or target slice below its band
    TARGET_OVERSHOT,  // the summed slices passed the target share
    FORBIDDEN_PIECE,  // the cut reached a piece that must not be cut
    FORBIDDEN_ZONE,   // the cut started on a marked band of the object
    CUT_LIMIT,        // the level's cuts were used before the goal
    OBJECT_USED_UP,   // no object left to cut before the goal
};

// The analytics name ("sliceTooThick", ...); "none" for NONE.
const char* ToString(LoseCause cause);
// The translation key of the text the failure dialog shows ("lose_too_thick", ...); empty for NONE.
const char* TranslationKey(LoseCause cause);
