#pragma once
#include <glm/glm.hpp>
#include <string>

// Number and vector texts for the content records' log lines: numbers in their shortest exact
// form ("0.5", "1"), vectors as "(x, y, z)" with two decimals, independent of the locale.
class DebugText {
public:
    static std::string Number(float value);
    static std::string Number(int value) { return std::to_string(value); }
    static std::string Vector(glm::vec2 v);
    static std::string Vector(glm::vec3 v);
    static std::string Vector(glm::ivec2 v);
    static std::string Vector(glm::ivec3 v);
};
