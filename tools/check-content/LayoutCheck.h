#pragma once
#include "platform/ui/UiRect.h"

#include <optional>
#include <string>
#include <vector>

class Camera;
class Transform;

// Reads the live canvases as the screen guide's checks do, without a frame drawn:
//  - a visible text whose glyphs come nearer than half a grid step to another visible widget of
//    its screen (not its own parent chain, and not a panel or button face it lies on);
//  - two tappables of a screen that overlap;
//  - a tappable smaller than the guide's touch target;
//  - a tappable or a visible text outside the safe area;
//  - a text of the heads-up display over the world's knife or object (their screen boxes given).
// A screen is a canvas, and on the game's canvas each dialog and the display apart; backdrops
// (shades, full-screen backgrounds) are none of these widgets. Rects are window pixels, origin
// top left; sizes compare in the guide's reference units.
class LayoutCheck {
public:
    // The guide's numbers, in reference units.
    static constexpr float TOUCH_TARGET = 132.0f;
    static constexpr float SAFE_SIDE = 48.0f, SAFE_TOP = 96.0f, SAFE_BOTTOM = 120.0f;
    static constexpr float TEXT_CLEARANCE = 6.0f;

    struct Finding {
        std::string
            rule;  // "text overlap", "tappables overlap", "small tappable", "outside safe area", "over the world"
        std::string path;   // the widget, as the widget dump names it
        std::string other;  // the other widget or world thing, when there is one
        std::string text;   // the text shown, for a text
        std::string detail;
    };
    // What a thing of the world covers on screen, in cells of a few pixels.
    struct WorldShape {
        std::string name;
        UiRect box;  // window pixels, origin top left
        float cell = 4.0f;
        int columns = 0, rows = 0;
        std::vector<unsigned char> covered;  // row by row from the box's top left

        bool Covers(const UiRect& rect) const;
    };

    static std::vector<Finding> Find(const std::vector<WorldShape>& world = {});
    // The triangles of every mesh renderer under `root` as `camera` shows them; none when nothing
    // of it is in front of the camera.
    static std::optional<WorldShape> ScreenShape(const std::string& name, const Transform& root, const Camera& camera);
};
