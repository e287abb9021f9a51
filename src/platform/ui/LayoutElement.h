#pragma once
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/UiBehaviour.h"

// Overrides a node's size wishes for the layout group of its parent. A negative value leaves
// that wish to the node's other elements (its text or picture); set values win over theirs.
// With `ignoreLayout` the parent's group skips the node and leaves it where it is.
class LayoutElement : public UiBehaviour, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    int layoutPriority = 1;

    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }
};
