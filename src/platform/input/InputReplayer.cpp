/*
 * Turns a recording into a list of entries and feeds it to the touch list one frame at a time.
 * Load checks the file and passes it to Parse, which keeps the valid lines in file order with
 * frames that never decrease. ApplyFrame depends on that order: it walks the list with the cursor
 * `next` and stops at the first entry of a later frame. Parse rewinds both cursor and frame
 * counter, so a replayer can be loaded again.
 */
#include "platform/input/InputReplayer.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

// Finger ids above this are not something a recorder writes; a file with one is damaged.
constexpr int kMaxFingerId = 31;

// Fills `entry` from one line; on failure returns the reason and leaves `entry` undefined.
std::string ParseLine(const std::string& line, InputReplayer::Entry& entry) {
    // With exceptions turned off, bad text yields a discarded value instead of a throw.
    auto json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_discarded()) return "not valid JSON";
    if (!json.is_object()) return "not a JSON object";

    auto frame = json.find("frame");
    if (frame == json.end() || !frame->is_number_integer()) return "\"frame\" is missing or not an integer";
    if (frame->get<long long>() < 0) return "\"frame\" is negative";
    entry.frame = static_cast<long>(frame->get<long long>());

    for (const char* key : {"x", "y"}) {
        auto v = json.find(key);
        if (v == json.end() || !v->is_number()) return std::string("\"") + key + "\" is missing or not a number";
        double d = v->get<double>();
        // Below 1e7 a float still holds whole pixels exactly.
        if (!std::isfinite(d) || std::abs(d) > 1e7) return std::string("\"") + key + "\" is out of range";
        (key[0] == 'x' ? entry.x : entry.y) = static_cast<float>(d);
    }

    auto phase = json.find("phase");
    if (phase == json.end() || !phase->is_string()) return "\"phase\" is missing or not a string";
    auto name = phase->get<std::string>();
    if (!ParseTouchPhase(name, entry.phase) || entry.phase == TouchPhase::STATIONARY) {
        return "unknown phase '" + name + "'";
    }

    // The recorder leaves "finger" out for id 0, so a missing key means 0.
    entry.fingerId = 0;
    if (auto finger = json.find("finger"); finger != json.end()) {
        if (!finger->is_number_integer() || finger->get<long long>() < 0 || finger->get<long long>() > kMaxFingerId) {
            return "\"finger\" is not an integer from 0 to " + std::to_string(kMaxFingerId);
        }
        entry.fingerId = static_cast<int>(finger->get<long long>());
    }
    return {};
}

}  // namespace

// When the file cannot be read, Parse is not reached and entries loaded earlier stay.
bool InputReplayer::Load(const std::filesystem::path& path) {
    std::error_code ec;
    std::ifstream in(path);
    if (!std::filesystem::is_regular_file(path, ec) || !in.is_open()) {
        Log::Warning("#InputReplayer# Cannot read the replay file '" + path.string() + "'; not replaying");
        return false;
    }
    // A file with lines and not one touch in them is not a recording.
    if (Parse(in, path.string()) > 0 && entries.empty()) {
        Log::Warning("#InputReplayer# '" + path.string() + "' holds no touch recording; not replaying");
        return false;
    }
    // An empty file gets here too: Parse returns 0 and the replay is Finished at once.
    return true;
}

long InputReplayer::Parse(std::istream& in, const std::string& sourceName) {
    entries.clear();
    next = 0;
    frame = 0;
    std::string line;
    long lineNumber = 0;
    long lastFrame = 0;
    long lines = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines still count in lineNumber, so logged numbers match the file.
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        ++lines;
        Entry entry;
        std::string reason = ParseLine(line, entry);
        // Equal frames pass, as several touches can change in one frame. With frames 3, 3, 7, 5, 8
        // only the 5 is skipped.
        if (reason.empty() && entry.frame < lastFrame) {
            reason = "frame " + std::to_string(entry.frame) + " comes after frame " + std::to_string(lastFrame);
        }
        if (!reason.empty()) {
            Log::Warning("#InputReplayer# " + sourceName + ":" + std::to_string(lineNumber) + ": " + reason +
                         "; line skipped");
            continue;
        }
        lastFrame = entry.frame;
        entries.push_back(entry);
    }
    return lines;
}

void InputReplayer::ApplyFrame(std::vector<Touch>& touches, const std::function<bool(glm::vec2)>& hitTest) {
    for (; next < entries.size() && entries[next].frame <= frame; ++next) {
        const Entry& e = entries[next];
        glm::vec2 pos{e.x, e.y};
        auto it =
            std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
        // BEGAN for an id already in the list restarts that touch in place, with no movement and a
        // fresh interface test.
        if (it == touches.end() || e.phase == TouchPhase::BEGAN) {
            // A file may start mid-touch (recording began with a finger down): take it as it is.
            if (it == touches.end()) it = touches.insert(touches.end(), Touch{});
            it->fingerId = e.fingerId;
            it->position = pos;
            it->deltaPosition = glm::vec2(0.0f);
            it->overUi = hitTest && hitTest(pos);
        } else {
            // Adds up, so several moves in one frame all count: from x 10, entries at 14 and 20
            // give 4 + 6 = 10. The caller must have cleared last frame's delta.
            it->deltaPosition += pos - it->position;
            it->position = pos;
        }
        // The last entry of a frame decides the phase. Ended touches stay in the list; removing
        // them is the caller's part.
        it->phase = e.phase;
    }
    ++frame;
}
