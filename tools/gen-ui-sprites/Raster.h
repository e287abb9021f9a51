#pragma once
#include "Sdf.h"

#include <cstdint>
#include <functional>
#include <vector>

// A straight (not premultiplied) alpha colour, components 0..1.
struct Rgba {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

Rgba Hex(uint32_t rgb, float alpha = 1.0f);

// One sprite's pixels: the picture's rectangle plus a transparent margin of `padding` pixels on
// every side. Drawing takes shapes in picture units (the rectangle's top-left is the origin, y
// down); `pixelsPerUnit` maps them to pixels. Every pixel starts transparent white, so white
// pictures stay white into their soft edges and margins.
class Raster {
public:
    Raster(int width, int height, int padding, float pixelsPerUnit);

    int Width() const { return width + 2 * padding; }
    int Height() const { return height + 2 * padding; }

    // Paints `colour` over the shape, its edge anti-aliased across one pixel.
    void Fill(const Sdf::Shape& shape, Rgba colour = {});
    // Makes the shape transparent (a hole), keeping the colour underneath for filtering.
    void Cut(const Sdf::Shape& shape);
    // Paints the shape blurred as by a Gaussian of deviation `sigma` units (a soft shadow).
    void FillBlurred(const Sdf::Shape& shape, float sigma, Rgba colour = {});
    // Paints a colour computed per point (gradients, glows).
    void Paint(const std::function<Rgba(Sdf::Vec)>& colourAt);

    // Copies the rectangle's edge pixels out into the margin, for pictures stretched from a few
    // pixels (a plain quad) whose edges must stay hard under bilinear filtering.
    void ExtendEdges();
    // Gives fully transparent pixels the colour of their drawn neighbours, so filtering at an
    // edge does not blend towards white.
    void BleedColour(int passes);

    // RGBA, 8 bits per channel, rows from the top.
    std::vector<uint8_t> Bytes() const;

private:
    Sdf::Vec UnitsAt(int x, int y) const;
    void Over(size_t i, Rgba c, float coverage);

    int width, height, padding;
    float pixelsPerUnit;
    std::vector<Rgba> pixels;
};
