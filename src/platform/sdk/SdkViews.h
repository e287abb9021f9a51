#pragma once

class SceneObject;

namespace MoxaP {

// The SDK's screens drawn with the interface toolkit: each overlay (advert with its countdown and
// close button, or a prompt with its buttons) on a canvas above everything, and the banner strip
// along the bottom edge. Install once; overlays opened afterwards get their view.
class SdkViews {
public:
    static constexpr int SORTING_ORDER = 1000;
    static void Install();
    // Shows or hides the banner strip under `parent` (the SDK's object).
    static void UpdateBanner(SceneObject& parent, bool shown);
};

}  // namespace MoxaP
