/*
 * Turns the command line into checked slicing settings. Parse walks the arguments once, passing
 * values through the small text parsers above it, and leaves the checks that span several options
 * until after the loop, so the options may come in any order. CheckClear is a separate later step,
 * because it needs the submesh count of the loaded input. Failures come back as false with the
 * reason in `error`.
 */
#include "SliceArguments.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace {

// The whole text must be one number: strtof stops at the first character it cannot use, so "1.5x"
// leaves `end` short and fails. "1e50" overflows and "nan" is not finite, so both are refused,
// while "1e-60" passes as 0. `out` is untouched on failure.
bool ParseFloat(const std::string& text, float& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(text.c_str(), &end);
    // Underflow (ERANGE with a tiny or zero result) is still a number; overflow is not.
    if ((errno != 0 && !(errno == ERANGE && std::abs(v) < 1.0f)) || end != text.c_str() + text.size() ||
        !std::isfinite(v)) {
        return false;
    }
    out = v;
    return true;
}

bool ParseInt(const std::string& text, long min, long max, int& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a stale value would
    // reject good input.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || v < min || v > max) {
        return false;
    }
    // The cast loses nothing as long as callers pass a `min` and `max` that fit in an int.
    out = static_cast<int>(v);
    return true;
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ',')) {
        parts.push_back(part);
    }
    // getline yields no field after a final comma, so it is added here: "1,2,3," becomes four
    // parts and fails as a triple.
    if (!text.empty() && text.back() == ',') {
        parts.push_back("");
    }
    return parts;
}

bool ParseTriple(const std::string& text, glm::vec3& out) {
    std::vector<std::string> parts = Split(text);
    if (parts.size() != 3) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        // Components are stored as they parse, so a bad third one leaves the first two already
        // overwritten.
        if (!ParseFloat(parts[static_cast<size_t>(i)], out[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

const char* SliceArguments::Usage() {
    return "usage: paring-slice IN.gltf OUT.gltf --point X,Y,Z --normal X,Y,Z\n"
           "                    [--cuts N --from X,Y,Z --to X,Y,Z] [--clear I,J,...] [--flip-cap-x]\n"
           "\n"
           "Slices a glTF mesh (.gltf or .glb) with the game's slicer and writes the part on the side the\n"
           "normal points to, its cut faces capped.\n"
           "  IN.gltf         every triangle primitive of every mesh becomes a submesh, in file order\n"
           "                  (mesh-local coordinates; node transforms are not applied)\n"
           "  OUT.gltf        one mesh with one primitive per non-empty output submesh: the n kept\n"
           "                  submeshes, then the n caps; empty submeshes are left out of the file\n"
           "  --point         a point on the cutting plane\n"
           "  --normal        the plane's normal (normalised here; must not be zero)\n"
           "  --cuts N        N subdivision planes evenly between --from and --to, normal from -> to\n"
           "  --clear I,J     input submeshes to remove entirely (no triangles, no cap)\n"
           "  --flip-cap-x    mirror the caps' texture along their first axis\n"
           "Prints \"triangles N\", \"submeshes A,B,...\" (triangles per output submesh, all 2n of them)\n"
           "and \"volume V\" (the kept part's enclosed volume).\n"
           "Exit status: 0 sliced; 2 bad arguments or unreadable input; 3 nothing left after the slice.\n";
}

bool SliceArguments::Parse(const std::vector<std::string>& args, std::string& error) {
    std::vector<std::string> positional;
    bool hasPoint = false, hasNormal = false, hasFrom = false, hasTo = false, hasCuts = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so the value -1,0,0 is not mistaken for
        // an option. Advancing `i` makes the loop skip it, while `a` still refers to the option's
        // name for error messages.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Returns before the file and plane checks, so the other fields may be unset; callers
            // must test `help` first.
            help = true;
            return true;
        } else if (a == "--flip-cap-x") {
            flipCapX = true;
        } else if (a == "--point" || a == "--normal" || a == "--from" || a == "--to") {
            if (!value(v)) {
                return false;
            }
            glm::vec3& target = a == "--point" ? point : a == "--normal" ? normal : a == "--from" ? from : to;
            if (!ParseTriple(v, target)) {
                error = a + ": \"" + v + "\" is not three finite numbers X,Y,Z";
                return false;
            }
            (a == "--point" ? hasPoint : a == "--normal" ? hasNormal : a == "--from" ? hasFrom : hasTo) = true;
        } else if (a == "--cuts") {
            if (!value(v)) {
                return false;
            }
            if (!ParseInt(v, 0, 10000, cuts)) {
                error = "--cuts: \"" + v + "\" is not a whole number from 0 to 10000";
                return false;
            }
            hasCuts = true;
        } else if (a == "--clear") {
            if (!value(v)) {
                return false;
            }
            for (const std::string& part : Split(v)) {
                int index;
                if (!ParseInt(part, 0, 1000000, index)) {
                    error = "--clear: \"" + part + "\" is not a submesh index";
                    return false;
                }
                // Repeated --clear options add up, and duplicates collapse in the set.
                clear.insert(index);
            }
        } else if (a.rfind("--", 0) == 0) {
            error = "unknown option " + a;
            return false;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) {
        error = "expected IN and OUT files, got " + std::to_string(positional.size()) + " file arguments";
        return false;
    }
    input = positional[0];
    output = positional[1];
    if (!hasPoint || !hasNormal) {
        error = "--point and --normal are required";
        return false;
    }
    // In double: the squares of a tiny but valid component would underflow in float.
    const double length =
        std::sqrt(double(normal.x) * normal.x + double(normal.y) * normal.y + double(normal.z) * normal.z);
    // Written as a negated comparison so that a NaN length would fail too. A normal of 0,0,2
    // passes and becomes 0,0,1 below.
    if (!(length > 1e-6)) {
        error = "--normal has zero length (" + std::to_string(length) + "); the plane needs a direction";
        return false;
    }
    normal = glm::vec3(glm::dvec3(normal) / length);
    // --cuts 0 asks for no subdivision planes, so it does not need --from and --to.
    if (hasCuts && cuts > 0) {
        if (!hasFrom || !hasTo) {
            error = "--cuts needs --from and --to";
            return false;
        }
        // The caller normalises `to - from` to get the planes' direction, which has no meaning for
        // coinciding points.
        if (!(glm::length(to - from) > 1e-6f)) {
            error = "--from and --to must differ";
            return false;
        }
    }
    return true;
}

bool SliceArguments::CheckClear(int submeshCount, std::string& error) const {
    // Indices cannot be negative after Parse, so the upper bound is enough. The set is ordered, so
    // the smallest missing index is reported: with 2 submeshes, 1,5,7 names 5.
    for (int index : clear) {
        if (index >= submeshCount) {
            error = "--clear: submesh " + std::to_string(index) + " does not exist; the input has " +
                    std::to_string(submeshCount) + " submesh" + (submeshCount == 1 ? "" : "es") + " (0 to " +
                    std::to_string(submeshCount - 1) + ")";
            return false;
        }
    }
    return true;
}
