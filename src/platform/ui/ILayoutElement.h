#pragma once

// A node's wishes for its size, read by the layout groups and fitters of its parent. The canvas
// asks for the horizontal wishes (children first), lays out widths, then asks for the vertical
// ones, so a text can answer its height for the width it was given.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return 0; }
    virtual float PreferredWidth() const { return 0; }
    virtual float FlexibleWidth() const { return -1; }  // -1: no wish
    virtual float MinHeight() const { return 0; }
    virtual float PreferredHeight() const { return 0; }
    virtual float FlexibleHeight() const { return -1; }
    // Of several elements on one node, the highest priority answers.
    virtual int LayoutPriority() const { return 0; }
};

// Sets sizes and places: a group places its children, a fitter sizes its own node. Called once
// the node's own rectangle for the axis is known, before its children are laid out.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller that sizes its own node (the fitters). On a node that also has a group, it runs
// first, so the group lays the children out inside the fitted size.
class ILayoutSelfController : public ILayoutController {};
