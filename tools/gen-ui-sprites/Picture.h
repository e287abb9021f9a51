#pragma once
#include "Raster.h"

#include <array>
#include <functional>
#include <string>
#include <utility>

// Pictures are drawn at this many pixels per reference unit (the reference screen is 1080×1920),
// so they stay crisp when the canvas scales them up for large phones and tablets.
constexpr float PIXELS_PER_UNIT = 1.5f;

// One picture of the atlas: its size and nine-slice insets in reference units (each a whole
// number of pixels), and how to draw it.
struct Picture {
    Picture(std::string pictureName, float unitsWide, float unitsHigh, std::array<float, 4> borderUnits = {})
        : name(std::move(pictureName)), width(unitsWide), height(unitsHigh), border(borderUnits) {}

    std::string name;
    float width = 0.0f, height = 0.0f;
    std::array<float, 4> border{};  // left, bottom, right, top; all 0 for a plain picture
    Sdf::Vec pivot{0.5f, 0.5f};     // fraction of the size, x from the left, y from the bottom
    bool extendEdges = false;       // stretched from a few pixels: edges repeat into the margin
    std::function<void(Raster&)> draw;
};
