/*
 * Paints one sprite in floating point, then rounds it to bytes. Fill, FillBlurred and Paint visit
 * the whole grid, margin included, and blend through Over, while Cut only scales alpha. Later
 * paint lies on top of earlier paint. ExtendEdges and BleedColour work from the pixels as they
 * stand, so they belong after the drawing and before Bytes.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this an alpha rounds to 0 in 8 bits.
constexpr float CLEAR = 0.5f / 255.0f;

// Clamping comes first so the cast cannot wrap; rounding is to the nearest step, so 0.5 gives
// 127.5 and then 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Rgba Hex(uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// The pixel count calls Width() and Height(), so width, height and padding must stay declared
// before pixels.
Raster::Raster(int pixelsWide, int pixelsHigh, int paddingPixels, float scale)
    : width(pixelsWide), height(pixelsHigh), padding(paddingPixels), pixelsPerUnit(scale),
      pixels(static_cast<size_t>(Width()) * Height(), Rgba{1.0f, 1.0f, 1.0f, 0.0f}) {}

// The added half samples each pixel at its centre. With padding 2 and scale 1.5, column 2 maps to
// 0.33 units and column 0 to -1, outside the rectangle.
Sdf::Vec Raster::UnitsAt(int x, int y) const {
    return Sdf::Vec((static_cast<float>(x - padding) + 0.5f) / pixelsPerUnit,
                    (static_cast<float>(y - padding) + 0.5f) / pixelsPerUnit);
}

void Raster::Over(size_t i, Rgba c, float coverage) {
    float sa = c.a * coverage;
    // Leaving here also keeps the divisor a above 0 when both layers are transparent.
    if (sa <= 0.0f) return;
    Rgba& d = pixels[i];
    float da = d.a * (1.0f - sa);
    float a = sa + da;
    // Dividing by a returns the weighted sum to straight alpha. White at half coverage over opaque
    // black gives (0.5 + 0) / 1 = 0.5.
    d.r = (c.r * sa + d.r * da) / a;
    d.g = (c.g * sa + d.g * da) / a;
    d.b = (c.b * sa + d.b * da) / a;
    d.a = a;
}

void Raster::Fill(const Sdf::Shape& shape, Rgba colour) {
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) {
            // A linear ramp one pixel wide centred on the edge: the area of a pixel a straight
            // edge covers.
            float coverage = std::clamp(0.5f - shape(UnitsAt(x, y)) * pixelsPerUnit, 0.0f, 1.0f);
            Over(static_cast<size_t>(y) * Width() + x, colour, coverage);
        }
    }
}

void Raster::Cut(const Sdf::Shape& shape) {
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) {
            float coverage = std::clamp(0.5f - shape(UnitsAt(x, y)) * pixelsPerUnit, 0.0f, 1.0f);
            pixels[static_cast<size_t>(y) * Width() + x].a *= 1.0f - coverage;
        }
    }
}

void Raster::FillBlurred(const Sdf::Shape& shape, float sigma, Rgba colour) {
    // A straight edge blurred by a Gaussian falls off as erfc; using the distance to the shape
    // carries that round its corners.
    const float scale = 1.0f / (sigma * std::sqrt(2.0f));
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) {
            // On the edge erfc(0) is 1, so coverage is 0.5; one sigma outside it is about 0.16.
            // Sigma must be above 0.
            float coverage = 0.5f * std::erfc(shape(UnitsAt(x, y)) * scale);
            Over(static_cast<size_t>(y) * Width() + x, colour, coverage);
        }
    }
}

void Raster::Paint(const std::function<Rgba(Sdf::Vec)>& colourAt) {
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) {
            Over(static_cast<size_t>(y) * Width() + x, colourAt(UnitsAt(x, y)), 1.0f);
        }
    }
}

void Raster::ExtendEdges() {
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) {
            // Pixels inside the rectangle map to themselves, so copying in place never reads an
            // altered source. With padding 2 and width 3, column 0 copies column 2 and column 6
            // copies column 4.
            int sx = std::clamp(x, padding, padding + width - 1);
            int sy = std::clamp(y, padding, padding + height - 1);
            pixels[static_cast<size_t>(y) * Width() + x] = pixels[static_cast<size_t>(sy) * Width() + sx];
        }
    }
}

void Raster::BleedColour(int passes) {
    const int w = Width(), h = Height();
    std::vector<bool> known(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) known[i] = pixels[i].a >= CLEAR;
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass reads the old arrays and writes copies, so colour spreads exactly one pixel
        // per pass; in place, the scan order would drag it right and down.
        std::vector<Rgba> next = pixels;
        std::vector<bool> nextKnown = known;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                size_t i = static_cast<size_t>(y) * w + x;
                if (known[i]) continue;
                float r = 0, g = 0, b = 0;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        size_t j = static_cast<size_t>(ny) * w + nx;
                        if (!known[j]) continue;
                        r += pixels[j].r;
                        g += pixels[j].g;
                        b += pixels[j].b;
                        ++n;
                    }
                }
                if (n == 0) continue;
                next[i] = {r / n, g / n, b / n, 0.0f};
                nextKnown[i] = true;
            }
        }
        pixels = std::move(next);
        known = std::move(nextKnown);
    }
}

std::vector<uint8_t> Raster::Bytes() const {
    std::vector<uint8_t> out;
    out.reserve(pixels.size() * 4);
    for (const Rgba& p : pixels) {
        out.push_back(ToByte(p.r));
        out.push_back(ToByte(p.g));
        out.push_back(ToByte(p.b));
        out.push_back(ToByte(p.a));
    }
    return out;
}
