/*
 * Formats numbers and glm vectors for log lines, using to_chars for single floats and a fixed
 * two-decimal helper for float vectors.
 */
#include "content/DebugText.h"

#include <charconv>
#include <cstdio>

namespace {

std::string Fixed2(float value) {
    // The largest finite float takes 39 digits, a sign, ".00" and the terminator, 44 characters in
    // all, so 64 is enough.
    char buf[64];
    // snprintf follows LC_NUMERIC; the game never changes it from "C", but be explicit about '.'.
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
    for (char* p = buf; *p; ++p) {
        if (*p == ',') *p = '.';
    }
    return buf;
}

}  // namespace

std::string DebugText::Number(float value) {
    char buf[64];
    // to_chars writes no terminator, so the text is cut at `end`; 0.1f comes out as "0.1".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

std::string DebugText::Vector(glm::vec2 v) {
    return "(" + Fixed2(v.x) + ", " + Fixed2(v.y) + ")";
}
std::string DebugText::Vector(glm::vec3 v) {
    return "(" + Fixed2(v.x) + ", " + Fixed2(v.y) + ", " + Fixed2(v.z) + ")";
}
std::string DebugText::Vector(glm::ivec2 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}
std::string DebugText::Vector(glm::ivec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
