#include "IconPictures.h"

#include <algorithm>
#include <cmath>

using namespace Sdf;

namespace {

constexpr float SIZE = 96.0f;
constexpr float W = 6.0f;  // the stroke of every icon
const Vec MID{48, 48};

Picture Icon(std::string name, std::function<void(Raster&)> draw) {
    Picture p(std::move(name), SIZE, SIZE);
    p.draw = std::move(draw);
    return p;
}

std::vector<Vec> StarPoints(Vec centre, float outer, float inner) {
    std::vector<Vec> pts;
    for (int i = 0; i < 10; ++i) pts.push_back(Polar(centre, i % 2 ? inner : outer, -90.0f + 36.0f * i));
    return pts;
}

// A solid triangle pointing right, corners rounded by 3.
Shape PlayTriangle(Vec centre, float height) {
    float h = height * 0.5f - 3.0f, w = h * 1.732f;
    Vec c = centre + Vec(w / 6.0f, 0);  // centre the triangle by its box, not its centroid
    return Grow(Polygon({c + Vec(-w * 2 / 3, -h), c + Vec(w / 3, 0), c + Vec(-w * 2 / 3, h)}), 3.0f);
}

Shape Speaker() {
    return Stroke(Polygon({{14, 37}, {28, 37}, {46, 21}, {46, 75}, {28, 59}, {14, 59}}), W);
}

Shape Phone() {
    return Outline(Box({48, 48}, {17, 30}, 7), W);
}

// Lines drawn over `under` keep a clear gap of `gap` from it, as a slash over a symbol does.
void DrawSlashed(Raster& r, const Shape& under, const Shape& slash, float gap) {
    r.Fill(Subtract(under, Grow(slash, gap)));
    r.Fill(slash);
}

// Gold coin with a rim, a struck inner ring, a raised bar and a highlight.
void DrawCoin(Raster& r) {
    r.Fill(Circle(MID, 42), Hex(0xC9821A));
    r.Fill(Circle({48, 46}, 39), Hex(0xF2B230));
    r.Fill(Circle({48, 46}, 31), Hex(0xFFCB45));
    r.Fill(Stroke(Circle({48, 46}, 31), 3), Hex(0xD99624));
    r.Fill(Rect(42, 28, 12, 36, 6), Hex(0xE19E29));
    r.Fill(Rect(43.5f, 29.5f, 9, 33, 4.5f), Hex(0xFFE08A));
    r.Fill(Arc({48, 46}, 35, 200, 50, 3), Hex(0xFFF1C4, 0.9f));
}

void DrawCoinMono(Raster& r) {
    r.Fill(Outline(Circle(MID, 40), W));
    r.Fill(Rect(42, 28, 12, 40, 6));
}

// A chef's knife along the diagonal, tip to the top right.
Vec Quadratic(Vec a, Vec c, Vec b, float t) {
    return (1 - t) * (1 - t) * a + 2 * (1 - t) * t * c + t * t * b;
}

// A chef's knife along the diagonal, tip to the top right: the spine dips and the edge sweeps up to
// meet it at the tip.
void DrawKnife(Raster& r) {
    const Vec tip{58, -4};
    std::vector<Vec> blade{{-14, -9}};
    for (int i = 0; i <= 10; ++i) blade.push_back(Quadratic({32, -9}, {46, -9}, tip, i / 10.0f));
    for (int i = 1; i <= 14; ++i) blade.push_back(Quadratic(tip, {40, 7}, {4, 13}, i / 14.0f));
    blade.push_back({-14, 13});
    Shape bladeShape = Outline(Grow(Polygon(blade), 1.0f), W);
    Shape handle = Union({Rect(-50, -6, 32, 14, 7), Rect(-21, -11, 7, 25, 2.5f)});
    r.Fill(Rotate(Move(Union({bladeShape, handle}), MID + Vec(-3, 2)), MID, -45.0f));
}

void DrawShop(Raster& r) {
    Shape bag = Outline(Grow(Polygon({{22, 34}, {74, 34}, {79, 84}, {17, 84}}), 3.0f), W);
    Shape handle = Arc({48, 34}, 14, 180, 180, W);
    r.Fill(Union({bag, handle, Circle({34, 48}, 4), Circle({62, 48}, 4)}));
}

void DrawCollection(Raster& r) {
    std::vector<Shape> cards;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) cards.push_back(Outline(Rect(12 + col * 40, 9 + row * 41, 32, 37, 6), W));
    r.Fill(Union(cards));
}

void DrawGear(Raster& r) {
    // A ring with solid teeth round it and an axle hole.
    std::vector<Shape> parts{Outline(Circle(MID, 31), W), Outline(Circle(MID, 11), W)};
    for (int i = 0; i < 8; ++i) parts.push_back(Rotate(Box({48, 12}, {7, 8}, 2.5f), MID, 45.0f * i));
    r.Fill(Union(parts));
}

void DrawSoundOn(Raster& r) {
    r.Fill(Union({Speaker(), Arc({46, 48}, 16, -45, 90, W), Arc({46, 48}, 30, -45, 90, W)}));
}

void DrawSoundOff(Raster& r) {
    r.Fill(Union({Speaker(), Line({{62, 38}, {82, 58}}, W), Line({{82, 38}, {62, 58}}, W)}));
}

Shape Buzz() {
    return Union({Line({{21, 36}, {21, 60}}, W), Line({{9, 41}, {9, 55}}, W), Line({{75, 36}, {75, 60}}, W),
                  Line({{87, 41}, {87, 55}}, W)});
}

void DrawVibrationOn(Raster& r) {
    r.Fill(Union({Phone(), Buzz(), Line({{44, 68}, {52, 68}}, W)}));
}

void DrawVibrationOff(Raster& r) {
    DrawSlashed(r, Union({Phone(), Buzz(), Line({{44, 68}, {52, 68}}, W)}), Line({{14, 14}, {82, 82}}, W), 4);
}

// A leaf with its midrib and stem, pointing to the top right.
void DrawZen(Raster& r) {
    // Two arches make the blade, pointed at both ends; growing the exact polygon rounds the points.
    auto arch = [](int i, int n) {
        float s = std::max(std::sin(3.14159265f * static_cast<float>(i) / n), 0.0f);  // sin(pi) is just below 0
        return 15.0f * std::pow(s, 1.4f);
    };
    std::vector<Vec> leaf;
    const int n = 24;
    for (int i = 0; i <= n; ++i) leaf.push_back({-28 + 56.0f * i / n, -arch(i, n)});
    for (int i = n - 1; i > 0; --i) leaf.push_back({-28 + 56.0f * i / n, arch(i, n)});
    Shape drawing = Union({Outline(Grow(Polygon(leaf), 2.0f), W), Line({{-40, 0}, {16, 0}}, W)});
    r.Fill(Rotate(Move(drawing, MID + Vec(4, -4)), MID, -45.0f));
}

void DrawRestart(Raster& r) {
    const Vec c{48, 50};
    const float radius = 29, end = 250;
    Vec tip = Polar(c, radius, end);
    Vec along = Polar(Vec(0), 1, end + 90), out = Polar(Vec(0), 1, end);
    Shape head =
        Grow(Polygon({tip + along * 13.0f, tip + out * 11.0f - along * 2.0f, tip - out * 11.0f - along * 2.0f}), 2);
    r.Fill(Union({Arc(c, radius, end + 50, 310, W), head}));
}

void DrawSkip(Raster& r) {
    r.Fill(Union({PlayTriangle({25, 48}, 44), PlayTriangle({49, 48}, 44), Line({{79, 27}, {79, 69}}, W)}));
}

void DrawAdvert(Raster& r) {
    r.Fill(Union({Outline(Box(MID, {40, 30}, 11), W), PlayTriangle({50, 48}, 30)}));
}

void DrawLock(Raster& r) {
    Shape shackle =
        Union({Arc({48, 38}, 16, 180, 180, W), Line({{32, 38}, {32, 48}}, W), Line({{64, 38}, {64, 48}}, W)});
    Shape body = Outline(Rect(20, 46, 56, 42, 8), W);
    Shape hole = Union({Circle({48, 63}, 6), Line({{48, 63}, {48, 74}}, 6)});
    r.Fill(Union({shackle, body, hole}));
}

void DrawCheck(Raster& r) {
    r.Fill(Line({{20, 50}, {39, 69}, {76, 30}}, W));
}

void DrawStar(Raster& r) {
    r.Fill(Grow(Polygon(StarPoints({48, 51}, 39, 16)), 3));
}

void DrawStarOutline(Raster& r) {
    r.Fill(Outline(Grow(Polygon(StarPoints({48, 51}, 39, 16)), 3), W));
}

void DrawArrow(Raster& r) {
    r.Fill(Union({Line({{16, 48}, {78, 48}}, W), Line({{56, 26}, {78, 48}, {56, 70}}, W)}));
}

void DrawClose(Raster& r) {
    r.Fill(Union({Line({{24, 24}, {72, 72}}, W), Line({{72, 24}, {24, 72}}, W)}));
}

void DrawWheel(Raster& r) {
    const Vec c{48, 52};
    std::vector<Shape> parts{Outline(Circle(c, 40), W), Circle(c, 8)};
    for (int i = 0; i < 4; ++i)
        parts.push_back(Line({Polar(c, 37, 22.5f + 45.0f * i), Polar(c, 37, 202.5f + 45.0f * i)}, W * 0.67f));
    r.Fill(Union(parts));
    r.Cut(Grow(Polygon({{39, 2}, {57, 2}, {48, 20}}), 4));
    r.Fill(Grow(Polygon({{40, 4}, {56, 4}, {48, 18}}), 2));
}

// A white glove pointing up, outlined dark so it reads on any background. Each part is outlined on
// its own, drawn back to front, so the knuckles and the thumb keep their lines.
void DrawHand(Raster& r) {
    const Rgba ink = Hex(0x2B2D42), glove = Hex(0xFFFFFF);
    const float line = 4.0f;
    auto part = [&](const Shape& s) {
        r.Fill(Grow(s, line), ink);
        r.Fill(s, glove);
    };
    part(Rect(37, 80, 40, 10, 3));         // cuff
    part(Line({{38, 70}, {22, 58}}, 15));  // thumb
    part(Rect(32, 50, 50, 34, 14));        // palm
    part(Line({{75, 53}, {75, 63}}, 12));  // folded fingers, back to front
    part(Line({{65, 49}, {65, 63}}, 13));
    part(Line({{54, 47}, {54, 63}}, 14));
    part(Line({{41, 14}, {41, 58}}, 18));  // pointing finger
}

void DrawQuestion(Raster& r) {
    // Three quarters of a circle, open at the lower left, then the stem and the dot.
    r.Fill(Union({Arc({48, 33}, 17, 180, 270, W), Line({{48, 50}, {48, 60}}, W), Circle({48, 76}, 5)}));
}

void DrawHeart(Raster& r) {
    r.Fill(Outline(Heart({48, 84}, 80), W));
}

void DrawHeartFilled(Raster& r) {
    r.Fill(Heart({48, 84}, 80));
}

void DrawTarget(Raster& r) {
    r.Fill(Union({Outline(Circle(MID, 40), W), Outline(Circle(MID, 25), W), Circle(MID, 9)}));
}

void DrawScales(Raster& r) {
    auto pan = [](float x) {
        return Union({Line({{x, 27}, {x - 12, 58}}, W * 0.5f), Line({{x, 27}, {x + 12, 58}}, W * 0.5f),
                      Intersect(Outline(Circle({x, 56}, 15), W), Rect(x - 20, 58, 40, 20)),
                      Line({{x - 15, 58}, {x + 15, 58}}, W)});
    };
    r.Fill(Union({Line({{48, 18}, {48, 82}}, W), Line({{30, 84}, {66, 84}}, W), Line({{18, 26}, {78, 26}}, W),
                  Circle({48, 16}, 5), pan(18), pan(78)}));
}

Shape FishBody() {
    const float k = 14, radius = std::sqrt(28.0f * 28.0f + k * k);
    Shape body = Intersect(Circle({42, 48 + k}, radius), Circle({42, 48 - k}, radius));
    Shape tail = Grow(Polygon({{62, 48}, {86, 30}, {86, 66}}), 3);
    return Union({body, tail});
}

void DrawFish(Raster& r) {
    r.Fill(FishBody());
}

void DrawFishOutline(Raster& r) {
    r.Fill(Union({Outline(FishBody(), W), Circle({30, 44}, 4)}));
}

}  // namespace

std::vector<Picture> IconPictures() {
    std::vector<Picture> out;
    out.push_back(Icon("coin", DrawCoin));
    out.push_back(Icon("coin_mono", DrawCoinMono));
    out.push_back(Icon("knife", DrawKnife));
    out.push_back(Icon("shop", DrawShop));
    out.push_back(Icon("collection", DrawCollection));
    out.push_back(Icon("gear", DrawGear));
    out.push_back(Icon("sound_on", DrawSoundOn));
    out.push_back(Icon("sound_off", DrawSoundOff));
    out.push_back(Icon("vibration_on", DrawVibrationOn));
    out.push_back(Icon("vibration_off", DrawVibrationOff));
    out.push_back(Icon("zen", DrawZen));
    out.push_back(Icon("restart", DrawRestart));
    out.push_back(Icon("skip", DrawSkip));
    out.push_back(Icon("advert", DrawAdvert));
    out.push_back(Icon("lock", DrawLock));
    out.push_back(Icon("check", DrawCheck));
    out.push_back(Icon("star", DrawStar));
    out.push_back(Icon("star_outline", DrawStarOutline));
    out.push_back(Icon("arrow", DrawArrow));
    out.push_back(Icon("close", DrawClose));
    out.push_back(Icon("wheel", DrawWheel));
    {
        // Pivot on the pointing finger's pad, where the hint touches the screen.
        Picture hand = Icon("hand", DrawHand);
        hand.pivot = {41.0f / SIZE, 1.0f - 10.0f / SIZE};
        out.push_back(hand);
    }
    out.push_back(Icon("question", DrawQuestion));
    out.push_back(Icon("heart", DrawHeart));
    out.push_back(Icon("heart_filled", DrawHeartFilled));
    out.push_back(Icon("target", DrawTarget));
    out.push_back(Icon("scales", DrawScales));
    out.push_back(Icon("fish", DrawFish));
    out.push_back(Icon("fish_outline", DrawFishOutline));
    return out;
}
