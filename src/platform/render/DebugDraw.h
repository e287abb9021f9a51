#pragma once
#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class Camera;

// The debug-line view: world-space lines that live for a while and are drawn unlit over the
// finished picture of every world camera of the frame (depth test off), while the view is on.
//
// Lines live on game time, the clock the game's motion runs on: a line drawn for a flight lasts
// as long as the flight, and a paused game keeps its lines on screen to be looked at. A duration
// of 0 (or less) is the current frame only, whatever the time scale; lines added between frames
// go with the frame that just ended. Lines are kept and expire while the view is off too, so
// turning it on shows those still live, and memory stays within MAX_LINES.
//
// Drawn only by the frame's own camera pass (RenderPipeline::RenderAll), from cameras whose mask
// holds a world layer: explicit Camera::Render() calls are thumbnails and coverage probes whose
// pixels are read as data, and interface-only cameras show no world.
class DebugDraw {
public:
    // Past this many live lines new ones are dropped (logged once per engine run): a caller that
    // draws long-lived lines every frame must not grow without bound.
    static constexpr size_t MAX_LINES = 32768;

    struct Segment {
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        glm::vec4 color{1.0f};
        double expiresAt = 0.0;  // game time; unused for a one-frame line
        long frame = 0;          // the frame it was added in
        bool oneFrame = true;
    };

    static void Line(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color, float duration = 0.0f);

    // Off by default; the command line's --debug-lines turns it on.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // The live lines in the order they were added.
    static const std::vector<Segment>& Lines();
    static void Clear();

    // The render pipeline's hook, after `camera` has drawn the frame: draws the live lines into
    // the camera's target. Nothing while the view is off, without a context or for a camera that
    // shows no world layer.
    static void Render(const Camera& camera);
};
