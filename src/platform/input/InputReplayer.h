#pragma once
#include "platform/input/Touch.h"

#include <filesystem>
#include <functional>
#include <istream>
#include <string>
#include <vector>

// Plays back a file written by InputRecorder. Frame N of the file is applied to the N-th frame
// folded after the replay started (the first is 0), so a run started with the same file and a
// fixed frame time sees the same phases at the same frames.
//
// A line that is not a JSON object with a non-negative integer "frame", numeric "x" and "y" and a
// known "phase" (or whose frame lies before the previous line's) is logged with its line number
// and skipped; empty lines are allowed.
class InputReplayer {
public:
    struct Entry {
        long frame = 0;
        int fingerId = 0;
        float x = 0.0f;
        float y = 0.0f;
        TouchPhase phase = TouchPhase::BEGAN;
    };

    // False when the file cannot be opened or is not a file, or when none of its lines is a touch
    // (logged). Some bad lines among good ones do not make it fail.
    bool Load(const std::filesystem::path& path);
    // `sourceName` names the input in log lines.
    // Returns how many non-blank lines it read, good or not.
    long Parse(std::istream& in, const std::string& sourceName);

    // Applies this frame's entries to the touch list (after the frame's own phase advance) and
    // moves to the next frame. `hitTest` marks touches that begin over the interface.
    void ApplyFrame(std::vector<Touch>& touches, const std::function<bool(glm::vec2)>& hitTest);

    bool Finished() const { return next >= entries.size(); }
    const std::vector<Entry>& Entries() const { return entries; }
    long Frame() const { return frame; }

private:
    std::vector<Entry> entries;
    size_t next = 0;
    long frame = 0;
};
