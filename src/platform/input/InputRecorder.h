#pragma once
#include "platform/input/Touch.h"

#include <filesystem>
#include <fstream>
#include <vector>

// Writes touches as JSON lines, one per touch that changed in a frame:
//   {"frame":N,"x":X,"y":Y,"phase":"began|moved|ended|canceled"}
// frame counts the frames folded since recording started (the first is 0); x, y are window
// pixels, origin top left. A touch with a finger id other than 0 adds "finger":ID. Each line is
// flushed as it is written, so a run that dies leaves a usable file.
class InputRecorder {
public:
    // False when the file cannot be created (logged).
    bool Open(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const { return out.is_open(); }

    // Records one folded frame and advances the frame counter.
    void RecordFrame(const std::vector<Touch>& touches);

private:
    std::ofstream out;
    long frame = 0;
};
