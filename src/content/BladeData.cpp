/*
 * Turns a knife record into one line of text for logs, with the state spelled out.
 */
#include "content/BladeData.h"

namespace {

const char* StateName(BladeData::BladeState state) {
    switch (state) {
    case BladeData::BladeState::HIDDEN:
        return "HIDDEN";
    case BladeData::BladeState::LOCKED:
        return "LOCKED";
    case BladeData::BladeState::UNLOCKED:
        return "UNLOCKED";
    }
    // Reached only by a number cast to the enum from outside its range.
    return "?";
}

}  // namespace

std::string BladeData::ToString() const {
    // A record without a definition prints id and sortId as -1.
    return "[BladeData id=" + std::to_string(Def ? Def->Id : -1) + " sortId=" + std::to_string(Def ? Def->SortId : -1) +
           " model=" + (Def ? Def->Model : std::string()) + " state=" + StateName(State) + "]";
}
