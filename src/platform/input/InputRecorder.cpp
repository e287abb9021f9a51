/*
 * Appends a JSON line for each changed touch of a frame, so the file can be replayed; Open must
 * succeed before RecordFrame does anything.
 */
#include "platform/input/InputRecorder.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

bool InputRecorder::Open(const std::filesystem::path& path) {
    // An ofstream that is already open refuses a second open, so Close comes first.
    Close();
    out.open(path, std::ios::out | std::ios::trunc);
    if (!out.is_open()) {
        Log::Warning("#InputRecorder# Cannot write the record file '" + path.string() + "'; not recording");
        return false;
    }
    frame = 0;
    return true;
}

void InputRecorder::Close() {
    if (out.is_open()) out.close();
    frame = 0;
}

void InputRecorder::RecordFrame(const std::vector<Touch>& touches) {
    if (!out.is_open()) return;
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::STATIONARY) continue;
        // Keys in the documented order; nlohmann's default object would sort them.
        nlohmann::ordered_json line;
        line["frame"] = frame;
        line["x"] = t.position.x;
        line["y"] = t.position.y;
        line["phase"] = std::string(TouchPhaseName(t.phase));
        if (t.fingerId != 0) line["finger"] = t.fingerId;
        out << line.dump() << '\n' << std::flush;
    }
    // Counts frames that wrote nothing too: down at 0 and up at 5 keep their gap.
    ++frame;
}
