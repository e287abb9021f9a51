#pragma once

class SceneObject;

// A scene that shows every interface control of the toolkit: texts in several scripts, nine-slice
// panels at three sizes, buttons that count their taps, toggles, a paged scroll view, fills and
// icons. For looking at the toolkit and testing against it (paring --ui-gallery).
class UiGalleryScene {
public:
    static constexpr const char* NAME = "UiGallery";
    static void Register();
    // Builds the gallery's canvas under nothing (a root of the active scene).
    static SceneObject* Build();
};
