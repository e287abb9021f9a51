#pragma once
#include "content/BladeType.h"
#include "content/TSVParser.h"

#include <glm/glm.hpp>
#include <string>

// A knife: a row of the knife table, or a level's own knife (ParseLevel).
class BladeDef {
public:
    int Id = 0;
    int SortId = 0;
    std::string Model;  // pooled knife object
    int Price = 0;      // 0 or less: not for coins; negative: its saved state is ignored
    glm::vec3 Offset{0.0f, 0.0f, 0.0f};
    float hapticSharpness = 0.5f;
    float hapticIntensity = 1.0f;
    float SpeedMax = 1.0f;
    glm::vec3 Range{0.0f, 0.0f, 0.1f};  // x, y: horizontal limits; z: rest height over the object
    float Rotate = 0.0f;
    std::string Icon;  // shop picture, "blades/" + Model

    static const TSVParser::BindingTable<BladeDef>& Bindings();

    // A level row's knife. A KNIFE_OFFSET or KNIFE_RANGE text with fewer than three parts fails
    // the row (TSVParser::RowError).
    static BladeDef ParseLevel(const TSVParser::Line& line);

    std::string ToString() const;
};
