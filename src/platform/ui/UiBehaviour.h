#pragma once
#include "platform/core/Component.h"

class RectTransform;

// Base of the toolkit's components. The dump rank says how much a component tells about its
// node: the widget dump names a node after its highest-ranked component, and components that are
// not the toolkit's own (the game's dialogs and widgets) outrank every toolkit one.
class UiBehaviour : public Component {
public:
    enum class DumpRank { NONE = 0, HELPER = 1, VISUAL = 2, CONTROL = 3 };
    virtual DumpRank Rank() const { return DumpRank::HELPER; }

    // The node's rectangle; null when the node has none (not under a canvas).
    RectTransform* Rect() const;
};
