/*
 * Turns a dialog state into its upper-case name, falling back to UNKNOWN for a number outside the
 * four enumerators.
 */
#include "ui/DialogState.h"

namespace Quillfen {

const char* ToString(DialogState state) {
    switch (state) {
    case DialogState::OPEN:
        return "OPEN";
    case DialogState::OPENING:
        return "OPENING";
    case DialogState::CLOSED:
        return "CLOSED";
    case DialogState::CLOSING:
        return "CLOSING";
    }
    return "UNKNOWN";
}

}  // namespace Quillfen
