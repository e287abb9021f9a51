#pragma once
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/CanvasGroup.h"

class SceneObject;

// The live widget tree as JSON lines, for tests, tools and people who want to see what is on
// screen without reading pixels. One line per dump: {"frame":N,"widgets":[...]}, each widget with
// its path, type (the class of its main component), rect in window pixels [x,y,w,h] with the
// origin top left, effective alpha, interactable, and text for texts.
class UiDump {
public:
    // Dumps to `file` every `every` frames (0: only when Finish is called, after the last frame).
    // False with a log line when the file cannot be opened.
    static bool Start(const std::filesystem::path& file, int every);
    static void Finish();
    static bool IsActive();

    // The current tree as one dump object.
    static nlohmann::json Capture();
    // A widget takes taps: its canvas groups let them through, and it has an enabled, interactable
    // selectable or a pointer handler.
    static bool IsInteractable(const SceneObject& o, const CanvasGroup::State& groups);
};
