// Feeds arbitrary text to the touch replay reader, then plays it: the entries it keeps are in
// frame order with sane values, and playing them never yields a touch outside what was read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/core/Log.h"
#include "platform/input/InputReplayer.h"

namespace {

constexpr FuzzCheck Check{"replay"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuietLog();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    InputReplayer replay;
    replay.Parse(in, "fuzz");
    long previous = 0;
    for (const InputReplayer::Entry& e : replay.Entries()) {
        Check(e.frame >= previous, "entries out of frame order");
        Check(std::isfinite(e.x) && std::isfinite(e.y), "position not finite");
        Check(e.fingerId >= 0 && e.fingerId <= 31, "finger id out of range");
        previous = e.frame;
    }
    // Play at most a few hundred frames: a far frame number only means waiting.
    std::vector<Touch> touches;
    for (int frame = 0; frame < 300 && !replay.Finished(); ++frame) {
        replay.ApplyFrame(touches, [](glm::vec2 p) { return p.x < 10.0f; });
        Check(touches.size() <= 32, "more touches than fingers");
        for (const Touch& t : touches) {
            Check(std::isfinite(t.position.x) && std::isfinite(t.position.y), "touch position not finite");
        }
    }
    return 0;
}
