#include "PanelPictures.h"

#include <algorithm>
#include <cmath>

using namespace Sdf;

namespace {

constexpr float OUTLINE = 6.0f;  // panels' and capsules' outlines
constexpr float BAR_OUTLINE = 4.0f;

// A rounded rectangle filling the whole picture, `flat` units of straight edge between its
// corners so the nine-slice centre is uniform. `outline` > 0 draws only the band inside its edge.
Picture NineSlice(std::string name, float radius, float flat, float outline = 0.0f) {
    float size = 2.0f * radius + flat;
    Picture p(std::move(name), size, size, {radius, radius, radius, radius});
    p.draw = [=](Raster& r) {
        Shape s = Rect(0, 0, size, size, radius);
        r.Fill(outline > 0.0f ? Outline(s, outline) : s);
    };
    return p;
}

Picture Plain(std::string name, float width, float height, std::function<void(Raster&)> draw) {
    Picture p(std::move(name), width, height);
    p.draw = std::move(draw);
    return p;
}

std::vector<Vec> StarPoints(Vec centre, float outer, float inner) {
    std::vector<Vec> pts;
    for (int i = 0; i < 10; ++i) pts.push_back(Polar(centre, i % 2 ? inner : outer, -90.0f + 36.0f * i));
    return pts;
}

}  // namespace

std::vector<Picture> PanelPictures() {
    std::vector<Picture> out;

    // Panels: corner radius 36. Capsules and bars are drawn with a radius as large as the tallest
    // they are shown at (capsule buttons up to 180 units, outlined ones 132, bars 72): the image
    // shrinks borders that do not fit, so a shorter one is still round to half its height.
    out.push_back(NineSlice("panel", 36, 8));
    out.push_back(NineSlice("panel_outline", 36, 8, OUTLINE));
    out.push_back(NineSlice("capsule", 90, 8));
    out.push_back(NineSlice("capsule_outline", 66, 8, OUTLINE));
    out.push_back(NineSlice("bar_back", 36, 8));
    out.push_back(NineSlice("bar_outline", 36, 8, BAR_OUTLINE));
    out.push_back(NineSlice("bar_fill", 36, 8));
    out.push_back(NineSlice("badge", 24, 8));
    out.push_back(NineSlice("page_dot", 12, 4));

    // The panel's shadow: the panel blurred by 8 units (two deviations), reaching 12 units past
    // the panel it lies under on every side.
    {
        const float radius = 36, flat = 8, sigma = 4, reach = 12;
        const float size = 2 * (radius + reach) + flat;
        Picture p("shadow_panel", size, size, {radius + reach, radius + reach, radius + reach, radius + reach});
        p.draw = [=](Raster& r) {
            r.FillBlurred(Rect(reach, reach, size - 2 * reach, size - 2 * reach, radius), sigma);
        };
        out.push_back(p);
    }

    out.push_back(Plain("circle", 160, 160, [](Raster& r) { r.Fill(Circle({80, 80}, 80)); }));
    out.push_back(Plain("circle_outline", 160, 160, [](Raster& r) { r.Fill(Outline(Circle({80, 80}, 80), OUTLINE)); }));
    {
        Picture p = Plain("square", 8, 8, [](Raster& r) { r.Fill(Rect(0, 0, 8, 8)); });
        p.extendEdges = true;
        out.push_back(p);
    }
    out.push_back(Plain("glow", 192, 192, [](Raster& r) {
        r.Paint([](Vec p) {
            float t = std::min(glm::length(p - Vec(96, 96)) / 96.0f, 1.0f);
            float k = 1.0f - t * t;
            return Rgba{1, 1, 1, k * k * k};
        });
    }));

    // Prize wheel: one 45° wedge of a 320-unit radius wheel, apex at the bottom middle (the
    // pivot), to be tinted and turned eight times; and the pointer, pivoting on its round head.
    {
        const float radius = 320, halfWidth = 123;  // 320 × sin 22.5° = 122.5
        Picture p("wheel_wedge", 2 * halfWidth, radius);
        p.pivot = {0.5f, 0.0f};
        p.draw = [=](Raster& r) { r.Fill(Sector({halfWidth, radius}, radius, 247.5f, 45.0f)); };
        out.push_back(p);
    }
    {
        Picture p("wheel_pointer", 40, 56);
        p.pivot = {0.5f, 1.0f - 20.0f / 56.0f};
        p.draw = [](Raster& r) {
            r.Fill(Union({Circle({20, 20}, 17), Grow(Polygon({{5, 26}, {35, 26}, {20, 52}}), 2)}));
            r.Cut(Circle({20, 20}, 6));
        };
        out.push_back(p);
    }
    // The weight dial's needle, pointing up from the hub it turns on.
    {
        Picture p("dial_needle", 32, 96);
        p.pivot = {0.5f, 16.0f / 96.0f};
        p.draw = [](Raster& r) {
            r.Fill(Union({Grow(Polygon({{12, 80}, {20, 80}, {17, 8}, {15, 8}}), 1.5f), Circle({16, 80}, 9)}));
        };
        out.push_back(p);
    }

    // Confetti.
    out.push_back(Plain("confetti_strip", 10, 24, [](Raster& r) { r.Fill(Rect(0, 0, 10, 24, 2)); }));
    out.push_back(Plain("confetti_circle", 14, 14, [](Raster& r) { r.Fill(Circle({7, 7}, 7)); }));
    out.push_back(Plain("confetti_triangle", 20, 18, [](Raster& r) {
        r.Fill(Grow(Polygon({{10, 2}, {18.5f, 16.5f}, {1.5f, 16.5f}}), 1));
    }));
    out.push_back(Plain("confetti_star", 22, 22, [](Raster& r) {
        r.Fill(Grow(Polygon(StarPoints({11, 12}, 10, 4.2f)), 0.8f));
    }));
    out.push_back(Plain("confetti_curl", 32, 16, [](Raster& r) {
        std::vector<Vec> pts;
        for (int i = 0; i <= 24; ++i) {
            float t = static_cast<float>(i) / 24.0f;
            pts.push_back({4 + 24 * t, 8 + 4 * std::sin(t * 2 * 3.14159265f)});
        }
        r.Fill(Line(pts, 5));
    }));
    return out;
}
