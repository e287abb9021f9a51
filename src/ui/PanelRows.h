#pragma once
#include <vector>

class RectTransform;

// A row of a panel that may be hidden (the menu's privacy button, the intro's picture): while it
// is, the rows below it move up by `room` and the panel (with its shadow) shrinks by as much, so
// no empty band is left in its place. The template's places are taken at the first Apply.
class PanelRows {
public:
    std::vector<RectTransform*> panelParts;
    std::vector<RectTransform*> below;
    float room = 0.0f;

    void Apply(bool rowShown);

private:
    bool taken = false;
    std::vector<float> heights;
    std::vector<float> tops;
};
