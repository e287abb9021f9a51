#pragma once

namespace Quillfen {

// Where a dialog is in its life on the stack. OPEN is 0: stored or compared values rely on it.
enum class DialogState { OPEN = 0, OPENING = 1, CLOSED = 2, CLOSING = 3 };

const char* ToString(DialogState state);

}  // namespace Quillfen
