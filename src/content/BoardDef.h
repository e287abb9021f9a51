#pragma once
#include "content/TSVParser.h"

#include <glm/glm.hpp>
#include <string>

// The tray of a level, read from the level row.
class BoardDef {
public:
    std::string Model;  // pooled tray object; a row without one has no tray
    glm::vec3 Offset{0.0f, 0.0f, 0.0f};
    float Speed = 0.5f;
    float Acceleration = 0.1f;

    static const TSVParser::BindingTable<BoardDef>& Bindings();
    std::string ToString() const;
};
