// gen-objects: the first level objects, knives and trays, made procedurally.
//
// Conventions the game relies on: an object lies along x with its cut end (the end the tray
// carries under the knife first) at x = 0 and its body towards -x, its bottom on y = 0 and its
// middle on z = 0; the knife cuts vertical planes normal to x. Each submesh is a closed solid
// (a shell is an outer wall plus a reversed inner wall; a piece inside another leaves a
// reversed hole in it), so every cut has closed cross-sections to cap.
//
// Usage: gen-objects ASSETS_DIR
#include "Geometry.h"
#include "GltfWriter.h"
#include "Textures.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

using namespace Geometry;

const Frame ALONG_X{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
const Frame ALONG_Z{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
const Frame ALONG_Z_FLIP{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}};

glm::vec2 CentroidOf(const Contour& c) {
    glm::vec2 s(0.0f);
    for (auto& q : c) s += q;
    return s / static_cast<float>(c.size());
}

// Rounded ends: full size in the middle, shrinking to `tip` over the last `e` at each end.
std::function<float(float)> RoundEnds(float t0, float t1, float e, float tip) {
    return [=](float t) {
        float d = std::min(t - t0, t1 - t);
        if (d >= e) return 1.0f;
        float k = 1.0f - std::max(d, 0.0f) / e;
        return tip + (1.0f - tip) * std::sqrt(std::max(0.0f, 1.0f - k * k));
    };
}
auto ONE = [](float) { return 1.0f; };

void Tint(Part& p, glm::vec4 c) {
    p.Colorize([c](const glm::vec3&, const glm::vec3&) { return c; });
}

// Baked light: tops a shade darker (oven colour), undersides paler.
void Bake(Part& p, float top, float bottom) {
    p.Colorize([=](const glm::vec3&, const glm::vec3& n) {
        float k = glm::mix(bottom, top, glm::clamp(n.y * 0.5f + 0.5f, 0.0f, 1.0f));
        return glm::vec4(k, k, k, 1.0f);
    });
}

NamedMesh Loaf() {
    const float L = 1.7f, crust = 0.045f;
    glm::vec2 pivot(0.0f, 0.27f);
    Contour outer = SuperEllipse(pivot, 0.5f, 0.27f, 0.45f, 5.0f, 2.4f, 72);
    Contour inner = Inset(outer, pivot, crust);
    const float end = 0.14f;
    auto scale = RoundEnds(-L, 0.0f, end, 0.55f);
    // The crumb is sampled at the crust's stations, so the two walls bend together.
    std::vector<float> stations = RoundedStations(-L, 0.0f, end, 6);
    Part crumb = Extrude(inner, ALONG_X, StationsWithin(stations, -L + crust, -crust), pivot, scale, 3.0f);
    Part shell = Extrude(outer, ALONG_X, stations, pivot, scale, 3.0f);
    Bake(shell, 0.82f, 1.0f);
    Part wall = crumb.Reversed();
    Tint(wall, glm::vec4(1.0f));
    shell.Append(wall);
    Tint(crumb, glm::vec4(1.0f));
    return {"Loaf", {shell, crumb}};
}

NamedMesh Roll() {
    const float L = 1.5f, R = 0.3f, nori = 0.013f;
    glm::vec2 c(0.0f, R);
    Contour wrapOut = Circle(c, R, 72), wrapIn = Circle(c, R - nori, 72);
    Part wrap = Tube(wrapOut, wrapIn, ALONG_X, -L, 0.0f, 1, 4.0f);
    Tint(wrap, glm::vec4(1.0f));

    struct Piece {
        Contour contour;
        glm::vec4 color;
    };
    std::vector<Piece> pieces = {
        {SuperEllipse({0.04f, 0.33f}, 0.09f, 0.075f, 0.075f, 3.5f, 3.5f, 40), {1.0f, 0.52f, 0.32f, 1}},  // salmon
        {Circle({-0.1f, 0.23f}, 0.05f, 32), {0.45f, 0.78f, 0.32f, 1}},                                   // cucumber
        {SuperEllipse({-0.07f, 0.42f}, 0.05f, 0.035f, 0.035f, 6.0f, 6.0f, 32), {1.0f, 0.86f, 0.3f, 1}},  // omelette
    };
    Part rice = Extrude(wrapIn, ALONG_X, -L, 0.0f, 1, c, ONE, 3.0f);
    Tint(rice, glm::vec4(1.0f));
    Part filling;
    for (auto& p : pieces) {
        glm::vec2 pc = CentroidOf(p.contour);
        // The fillings' ends stand a hair proud of the rice so they show there, not the rice.
        Part solid = Extrude(p.contour, ALONG_X, -L - 0.003f, 0.003f, 1, pc, ONE, 3.0f);
        Tint(solid, p.color);
        Part hole = Extrude(p.contour, ALONG_X, -L, 0.0f, 1, pc, ONE, 3.0f).Reversed();
        Tint(hole, glm::vec4(1.0f));
        rice.Append(hole);
        filling.Append(solid);
    }
    return {"Roll", {wrap, rice, filling}};
}

NamedMesh Cake() {
    const float L = 1.6f, icing = 0.04f;
    glm::vec2 pivot(0.0f, 0.3f);
    Contour outer = SuperEllipse(pivot, 0.46f, 0.3f, 0.32f, 8.0f, 6.0f, 112);
    Contour inner = Inset(outer, pivot, icing);
    const float x0 = -L + icing, x1 = -icing;
    Part shell = Extrude(outer, ALONG_X, -L, 0.0f, 1, pivot, ONE, 1.0f);
    // The icing's u is the fraction of the cake's length, so its chocolate bands sit where the
    // pattern strip forbids cuts; the end faces take a plain stretch of it.
    for (size_t i = 0; i < shell.positions.size(); ++i) {
        bool endFace = std::abs(shell.normals[i].x) > 0.9f;
        shell.uvs[i] = {endFace ? 0.5f : (shell.positions[i].x + L) / L,
                        endFace ? shell.positions[i].y : shell.uvs[i].y};
    }
    Tint(shell, glm::vec4(1.0f));
    Part wall = Extrude(inner, ALONG_X, x0, x1, 1, pivot, ONE, 1.0f).Reversed();
    Tint(wall, glm::vec4(1.0f));
    shell.Append(wall);

    // The hidden piece: a coin standing across the cake, inside the lower sponge.
    const glm::vec3 coinAt(-0.95f, 0.14f, 0.0f);
    Contour coinC = Circle({coinAt.x, coinAt.y}, 0.07f, 40);
    Frame zFrame{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    Part coin = Extrude(coinC, zFrame, -0.014f, 0.014f, 1, {coinAt.x, coinAt.y}, ONE, 1.0f);
    Tint(coin, glm::vec4(1.0f));

    // The cream sits above the middle: a finished slice curls up from the bottom of the cut and
    // stands in front of the lower half of the face, so a layer lower down is hidden behind it.
    const float cream0 = 0.34f, cream1 = 0.41f;
    auto layer = [&](float v0, float v1) {
        Contour s = ClipSlab(inner, v0, v1);
        return Extrude(s, ALONG_X, x0, x1, 1, CentroidOf(s), ONE, 2.0f);
    };
    Part sponge = layer(-1.0f, cream0);
    sponge.Append(layer(cream1, 2.0f));
    Tint(sponge, glm::vec4(1.0f));
    Part hole = coin.Reversed();
    sponge.Append(hole);
    Part cream = layer(cream0, cream1);
    Tint(cream, glm::vec4(1.0f));
    return {"Cake", {shell, sponge, cream, coin}};
}

NamedMesh Sausage() {
    const float L = 1.6f, R = 0.18f, skin = 0.02f;
    glm::vec2 c(0.0f, R);
    Contour outer = Circle(c, R, 56), inner = Circle(c, R - skin, 56);
    auto scale = RoundEnds(-L, 0.0f, R, 0.22f);
    Part shell = Extrude(outer, ALONG_X, RoundedStations(-L, 0.0f, R, 8), c, scale, 2.0f);
    Bake(shell, 0.85f, 1.0f);
    auto innerScale = RoundEnds(-L + skin, -skin, R - skin, 0.22f);
    Part meat = Extrude(inner, ALONG_X, RoundedStations(-L + skin, -skin, R - skin, 8), c, innerScale, 2.0f);
    Tint(meat, glm::vec4(1.0f));
    Part wall = meat.Reversed();
    shell.Append(wall);
    return {"Sausage", {shell, meat}};
}

// A hole in a solid where another piece sits (or nothing: a cheese's eye), tinted white.
Part HoleOf(const Part& solid) {
    Part hole = solid.Reversed();
    Tint(hole, glm::vec4(1.0f));
    return hole;
}

// Deterministic scatter for pieces inside an object.
float Hash01(int i, int k) {
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u + static_cast<uint32_t>(k) * 40503u + 17u;
    h = (h ^ (h >> 15)) * 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xffffff) / 16777215.0f;
}

NamedMesh Cheese() {
    // A block cut from a wheel: flat ends, rounded edges, a thin rind and round eyes inside.
    const float L = 1.5f, rind = 0.025f;
    glm::vec2 pivot(0.0f, 0.22f);
    Contour outer = SuperEllipse(pivot, 0.42f, 0.22f, 0.22f, 10.0f, 10.0f, 96);
    Contour inner = Inset(outer, pivot, rind);
    const float x0 = -L + rind, x1 = -rind;
    Part shell = Extrude(outer, ALONG_X, -L, 0.0f, 1, pivot, ONE, 2.0f);
    Bake(shell, 0.92f, 1.0f);
    shell.Append(HoleOf(Extrude(inner, ALONG_X, x0, x1, 1, pivot, ONE, 2.0f)));
    Part paste = Extrude(inner, ALONG_X, x0, x1, 1, pivot, ONE, 2.0f);
    Tint(paste, glm::vec4(1.0f));
    // Eyes placed by rejection so none touches another or the rind.
    std::vector<glm::vec4> eyes;
    for (int i = 0; eyes.size() < 60 && i < 6000; ++i) {
        float r = 0.03f + 0.06f * Hash01(i, 0) * Hash01(i, 1);
        glm::vec3 c(x0 + r + 0.02f + (x1 - x0 - 2 * r - 0.04f) * Hash01(i, 2),
                    0.06f + r + (0.32f - 2 * r) * Hash01(i, 3), -0.34f + r + (0.68f - 2 * r) * Hash01(i, 4));
        bool free = true;
        for (auto& e : eyes) free &= glm::length(glm::vec3(e) - c) > e.w + r + 0.025f;
        if (free) eyes.push_back({c, r});
    }
    for (auto& e : eyes) paste.Append(Ellipsoid(glm::vec3(e), e.w, e.w, 2.0f * e.w, ALONG_X, 16, 4).Reversed());
    Tint(paste, glm::vec4(1.0f));
    return {"Cheese", {shell, paste}};
}

NamedMesh Watermelon() {
    // An oblong melon on its side: striped rind, a pale layer under it, red flesh with seeds.
    const float L = 1.7f, R = 0.37f, rind = 0.03f, pith = 0.035f, e = 0.62f;
    glm::vec2 c(0.0f, R);
    auto layerOf = [&](float inset) {
        Contour k = Circle(c, R - inset, 72);
        auto scale = RoundEnds(-L + inset, -inset, e - inset, 0.18f);
        return Extrude(k, ALONG_X, RoundedStations(-L + inset, -inset, e - inset, 8), c, scale, 1.0f);
    };
    Part skin = layerOf(0.0f);
    Bake(skin, 0.9f, 1.0f);
    skin.Append(HoleOf(layerOf(rind)));
    Part white = layerOf(rind);
    Tint(white, glm::vec4(1.0f));
    white.Append(HoleOf(layerOf(rind + pith)));
    Part flesh = layerOf(rind + pith);
    Tint(flesh, glm::vec4(1.0f));
    // Seeds in a ring halfway out, lying along the melon, where the flesh is full size.
    Part seeds;
    const float ring = 0.55f * (R - rind - pith);
    for (int i = 0; i < 7; ++i) {
        for (int k = 0; k < 7; ++k) {
            float x = -L + e + 0.05f + (L - 2 * e - 0.1f) * (static_cast<float>(i) + 0.5f * (k % 2)) / 6.5f;
            x = std::clamp(x - 0.25f + 0.5f * Hash01(i * 7 + k, 5), -L + 0.35f, -0.35f);
            float a = 6.2831f * (static_cast<float>(k) + 0.3f * Hash01(i, k)) / 7.0f;
            glm::vec3 at(x, R + ring * std::sin(a), ring * std::cos(a));
            Frame f = ALONG_X;
            Part seed = Ellipsoid(at, 0.018f, 0.011f, 0.05f, f, 12, 3);
            seeds.Append(seed);
            flesh.Append(HoleOf(seed));
        }
    }
    Tint(seeds, glm::vec4(1.0f));
    return {"Watermelon", {skin, white, flesh, seeds}};
}

NamedMesh Cucumber() {
    const float L = 1.7f, R = 0.15f, skin = 0.012f;
    glm::vec2 c(0.0f, R);
    auto solid = [&](const Contour& k, float inset, float end) {
        auto scale = RoundEnds(-L + inset, -inset, end, 0.35f);
        return Extrude(k, ALONG_X, RoundedStations(-L + inset, -inset, end, 6), c, scale, 3.0f);
    };
    Part peel = solid(Circle(c, R, 48), 0.0f, 0.14f);
    Bake(peel, 0.9f, 1.0f);
    Part flesh = solid(Circle(c, R - skin, 48), skin, 0.14f - skin);
    peel.Append(HoleOf(flesh));
    Tint(flesh, glm::vec4(1.0f));
    // The seed bed: three rounded lobes.
    Contour lobes;
    for (int i = 0; i < 48; ++i) {
        float a = 6.2831f * static_cast<float>(i) / 48.0f;
        float r = 0.06f * (0.82f + 0.18f * std::cos(3.0f * a));
        lobes.push_back(c + glm::vec2(r * std::cos(a + 1.5708f), r * std::sin(a + 1.5708f)));
    }
    Part core = solid(lobes, 0.05f, 0.09f);
    flesh.Append(HoleOf(core));
    Tint(core, glm::vec4(1.0f));
    return {"Cucumber", {peel, flesh, core}};
}

NamedMesh SwissRoll() {
    // Sponge rolled up around a spiral of jam, a browned outside, and cherries on top.
    const float L = 1.5f, R = 0.25f, skin = 0.012f;
    glm::vec2 c(0.0f, R);
    Contour outer = Circle(c, R, 72), inner = Circle(c, R - skin, 72);
    Part shell = Extrude(outer, ALONG_X, -L, 0.0f, 1, c, ONE, 3.0f);
    Bake(shell, 0.85f, 1.0f);
    shell.Append(HoleOf(Extrude(inner, ALONG_X, -L, 0.0f, 1, c, ONE, 3.0f)));
    Part sponge = Extrude(inner, ALONG_X, -L, 0.0f, 1, c, ONE, 3.0f);
    Tint(sponge, glm::vec4(1.0f));
    // The jam: an Archimedean band from near the middle out to under the skin, 2.6 turns.
    const float r0 = 0.03f, r1 = R - skin - 0.045f, turns = 2.6f, w = 0.022f;
    const int points = 220;
    std::vector<glm::vec2> jamIn, jamOut;
    for (int i = 0; i < points; ++i) {
        float s = static_cast<float>(i) / static_cast<float>(points - 1);
        float a = 6.2831f * turns * s;
        float r = r0 + (r1 - r0) * s;
        glm::vec2 d(std::cos(a), std::sin(a));
        jamIn.push_back(c + d * r);
        jamOut.push_back(c + d * (r + w));
    }
    // Its ends stand a hair proud of the sponge so they show there.
    Part jam = Ribbon(jamIn, jamOut, ALONG_X, -L - 0.003f, 0.003f);
    Tint(jam, glm::vec4(1.0f));
    sponge.Append(HoleOf(Ribbon(jamIn, jamOut, ALONG_X, -L, 0.0f)));
    Part cherries;
    for (float x : {-0.36f, -0.75f, -1.14f}) {
        const float r = 0.055f;
        cherries.Append(Ellipsoid({x, 2.0f * R + r + 0.002f, 0.0f}, r, r * 0.92f, 2.0f * r, ALONG_X, 24, 6));
    }
    Tint(cherries, glm::vec4(1.0f));
    return {"SwissRoll", {shell, sponge, jam, cherries}};
}

NamedMesh Carrot() {
    // The leaf end comes to the knife first (its tuft is the first slice); the root tapers away
    // towards -x. It lies on its underside, so every section is scaled about its lowest point.
    const float L = 1.6f, R = 0.19f;
    glm::vec2 pivot(0.0f, 0.0f);
    auto taper = [=](float t) { return 0.28f + 0.72f * (1.0f + t / L); };
    auto roundEnds = RoundEnds(-L, 0.0f, 0.07f, 0.45f);
    auto scale = [=](float t) { return taper(t) * roundEnds(t); };
    std::vector<float> st = RoundedStations(-L, 0.0f, 0.07f, 4);
    Part skin = Extrude(Circle({0.0f, R}, R, 56), ALONG_X, st, pivot, scale, 4.0f);
    Bake(skin, 0.92f, 1.0f);
    const float e = 0.035f;
    auto innerRound = RoundEnds(-L + e, -e, 0.05f, 0.45f);
    auto coreScale = [=](float t) { return taper(t) * innerRound(t); };
    Part core =
        Extrude(Circle({0.0f, R}, 0.42f * R, 40), ALONG_X, StationsWithin(st, -L + e, -e), pivot, coreScale, 4.0f);
    skin.Append(HoleOf(core));
    Tint(core, glm::vec4(1.0f));
    // Leaf stems standing off the leaf end.
    Part greens;
    for (int i = 0; i < 3; ++i) {
        float z = -0.05f + 0.05f * static_cast<float>(i), y = R + 0.04f * (i == 1 ? 1.0f : -0.3f);
        Contour k = Circle({z, y}, 0.025f, 16);
        greens.Append(Extrude(k, ALONG_X, RoundedStations(-0.02f, 0.14f, 0.02f, 2), {z, y},
                              RoundEnds(-0.02f, 0.14f, 0.02f, 0.6f), 2.0f));
    }
    Tint(greens, glm::vec4(1.0f));
    return {"Carrot", {skin, core, greens}};
}

NamedMesh Salami() {
    // A cured sausage tied with string: cuts through a string are forbidden (the pattern strip
    // marks the same spans).
    const float L = 1.6f, R = 0.17f, skin = 0.012f;
    glm::vec2 c(0.0f, R);
    auto scale = RoundEnds(-L, 0.0f, 0.1f, 0.55f);
    Part shell = Extrude(Circle(c, R, 56), ALONG_X, RoundedStations(-L, 0.0f, 0.1f, 6), c, scale, 2.0f);
    Bake(shell, 0.88f, 1.0f);
    auto innerScale = RoundEnds(-L + skin, -skin, 0.1f - skin, 0.55f);
    Part meat = Extrude(Circle(c, R - skin, 56), ALONG_X, RoundedStations(-L + skin, -skin, 0.1f - skin, 6), c,
                        innerScale, 2.0f);
    shell.Append(HoleOf(meat));
    Tint(meat, glm::vec4(1.0f));
    Part strings;
    for (const Textures::Span& s : Textures::SALAMI_STRINGS) {
        float x = -L + 0.5f * (s.from + s.to) * L;
        strings.Append(
            Tube(Circle(c, R + 0.012f, 56), Circle(c, R + 0.001f, 56), ALONG_X, x - 0.009f, x + 0.009f, 1, 1.0f));
    }
    Tint(strings, glm::vec4(1.0f));
    return {"Salami", {shell, meat, strings}};
}

NamedMesh GalaPie() {
    // A raised pie with three boiled eggs along its middle, each a piece of its own to find.
    const float L = 1.6f, pastry = 0.04f;
    glm::vec2 pivot(0.0f, 0.23f);
    Contour outer = SuperEllipse(pivot, 0.36f, 0.23f, 0.23f, 7.0f, 4.0f, 96);
    Contour inner = Inset(outer, pivot, pastry);
    const float x0 = -L + pastry, x1 = -pastry;
    Part crust = Extrude(outer, ALONG_X, -L, 0.0f, 1, pivot, ONE, 2.0f);
    Bake(crust, 0.8f, 1.0f);
    crust.Append(HoleOf(Extrude(inner, ALONG_X, x0, x1, 1, pivot, ONE, 2.0f)));
    Part filling = Extrude(inner, ALONG_X, x0, x1, 1, pivot, ONE, 2.0f);
    Tint(filling, glm::vec4(1.0f));
    NamedMesh m{"GalaPie", {crust, filling}};
    for (float x : Textures::PIE_EGGS) {
        Part egg = Ellipsoid({x, 0.2f, 0.0f}, 0.085f, 0.08f, 0.25f, ALONG_X, 32, 6);
        Tint(egg, glm::vec4(1.0f));
        m.submeshes[1].Append(HoleOf(egg));
        m.submeshes.push_back(egg);
    }
    return m;
}

// ---- knives: the cutting edge on y = 0 at the holder's origin, the blade across the object
// (along z), the handle behind it (+z, away from the camera).

Part Prism(const Contour& c, float x0, float x1, glm::vec4 color) {
    Part p = Extrude(c, ALONG_X, x0, x1, 1, CentroidOf(c), ONE, 1.0f);
    // Contour coordinates are (z, y); uv over the big faces follows them.
    for (size_t i = 0; i < p.positions.size(); ++i) p.uvs[i] = {p.positions[i].z, p.positions[i].y};
    Tint(p, color);
    return p;
}

Part Handle(float z0, float z1, float y, float w, float h, glm::vec4 color) {
    Contour c = SuperEllipse({0.0f, y}, w, h, h, 3.0f, 3.0f, 28);
    Part p = Extrude(c, ALONG_Z, RoundedStations(z0, z1, 0.04f, 3), {0.0f, y}, RoundEnds(z0, z1, 0.04f, 0.7f), 1.0f);
    Tint(p, color);
    return p;
}

std::vector<NamedMesh> KnifeChef() {
    Contour blade = {{0.5f, 0.0f},    {0.5f, 0.3f},    {-0.3f, 0.29f}, {-0.55f, 0.22f},
                     {-0.68f, 0.12f}, {-0.74f, 0.03f}, {-0.75f, 0.0f}};
    Part b = Prism(blade, -0.006f, 0.006f, glm::vec4(1.0f));
    Part bolster =
        Prism({{0.5f, 0.17f}, {0.56f, 0.17f}, {0.56f, 0.31f}, {0.5f, 0.31f}}, -0.016f, 0.016f, glm::vec4(1.0f));
    b.Append(bolster);
    Part handle = Handle(0.56f, 1.22f, 0.24f, 0.03f, 0.05f, glm::vec4(1.0f));
    return {{"blade", {b}}, {"handle", {handle}}};
}

std::vector<NamedMesh> KnifeSaw() {
    Contour blade = {{0.52f, 0.025f}, {0.52f, 0.27f}, {-0.72f, 0.27f}, {-0.8f, 0.2f}, {-0.8f, 0.025f}};
    Part b = Prism(blade, -0.005f, 0.005f, glm::vec4(1.0f));
    // Serrations: a row of small teeth under the blade's edge band.
    for (int i = 0; i < 30; ++i) {
        float z = -0.78f + 0.044f * static_cast<float>(i);
        Contour tooth = {{z, 0.025f}, {z + 0.044f, 0.025f}, {z + 0.03f, 0.0f}};
        b.Append(Prism(tooth, -0.004f, 0.004f, glm::vec4(1.0f)));
    }
    Part handle = Handle(0.52f, 1.2f, 0.2f, 0.032f, 0.055f, glm::vec4(1.0f));
    return {{"blade", {b}}, {"handle", {handle}}};
}

std::vector<NamedMesh> KnifeSaber() {
    Contour core = Circle({0.0f, 0.03f}, 0.028f, 24);
    Part blade = Extrude(core, ALONG_Z, RoundedStations(-0.82f, 0.58f, 0.03f, 4), {0.0f, 0.03f},
                         RoundEnds(-0.82f, 0.58f, 0.03f, 0.3f), 1.0f);
    Tint(blade, glm::vec4(1.0f));
    Contour grip = Circle({0.0f, 0.03f}, 0.045f, 24);
    Part hilt = Extrude(grip, ALONG_Z, 0.58f, 1.05f, 1, {0.0f, 0.03f}, ONE, 4.0f);
    Part guard = Extrude(Circle({0.0f, 0.03f}, 0.06f, 24), ALONG_Z, 0.58f, 0.62f, 1, {0.0f, 0.03f}, ONE, 1.0f);
    hilt.Append(guard);
    Tint(hilt, glm::vec4(1.0f));
    return {{"blade", {blade}}, {"hilt", {hilt}}};
}

std::vector<NamedMesh> KnifeChainsaw() {
    glm::vec2 barC(-0.08f, 0.09f);
    Contour bar = SuperEllipse(barC, 0.68f, 0.07f, 0.07f, 6.0f, 6.0f, 96);
    Contour chainOut = SuperEllipse(barC, 0.7f, 0.09f, 0.09f, 6.0f, 6.0f, 96);
    Part barPart = Prism(bar, -0.008f, 0.008f, glm::vec4(1.0f));
    Part chain = Tube(chainOut, bar, Frame{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, -0.013f, 0.013f, 1, 1.0f);
    // Chain texture runs along the loop: u follows the contour, v the thickness.
    for (auto& uv : chain.uvs) uv = {uv.y * 24.0f, uv.x};
    Tint(chain, glm::vec4(1.0f));
    Part body = Box({-0.1f, 0.0f, 0.6f}, {0.1f, 0.32f, 1.1f});
    Tint(body, glm::vec4(1.0f));
    Part grip = Handle(0.75f, 1.05f, 0.42f, 0.025f, 0.03f, glm::vec4(1.0f));
    return {{"bar", {barPart}}, {"chain", {chain}}, {"body", {body}}, {"grip", {grip}}};
}

std::vector<NamedMesh> KnifeChefSantoku() {
    // A sheep's-foot blade: straight edge, the spine dropping to the tip, dimples along the edge.
    Contour blade = {{0.5f, 0.0f}, {0.5f, 0.3f}, {-0.2f, 0.3f}, {-0.5f, 0.25f}, {-0.7f, 0.12f}, {-0.76f, 0.0f}};
    Part b = Prism(blade, -0.006f, 0.006f, glm::vec4(1.0f));
    Part dimples;
    for (int i = 0; i < 7; ++i) {
        float z = -0.48f + 0.14f * static_cast<float>(i);
        dimples.Append(Prism(SuperEllipse({z, 0.08f}, 0.035f, 0.016f, 0.016f, 2.0f, 2.0f, 16), -0.0075f, 0.0075f,
                             glm::vec4(1.0f)));
    }
    Part bolster =
        Prism({{0.5f, 0.17f}, {0.55f, 0.17f}, {0.55f, 0.31f}, {0.5f, 0.31f}}, -0.014f, 0.014f, glm::vec4(1.0f));
    b.Append(bolster);
    Part handle = Handle(0.55f, 1.2f, 0.24f, 0.032f, 0.048f, glm::vec4(1.0f));
    return {{"blade", {b}}, {"dimples", {dimples}}, {"handle", {handle}}};
}

std::vector<NamedMesh> KnifeChefCleaver() {
    // A tall rectangular blade with a hanging hole near the spine, a riveted handle.
    Contour blade = {{0.48f, 0.0f}, {0.48f, 0.42f}, {-0.66f, 0.44f}, {-0.7f, 0.4f}, {-0.72f, 0.0f}};
    Part b = Prism(blade, -0.008f, 0.008f, glm::vec4(1.0f));
    Part ring = Tube(Circle({-0.58f, 0.36f}, 0.04f, 24), Circle({-0.58f, 0.36f}, 0.028f, 24),
                     Frame{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, -0.0095f, 0.0095f, 1, 1.0f);
    Tint(ring, glm::vec4(1.0f));
    Part handle = Handle(0.48f, 1.14f, 0.3f, 0.034f, 0.056f, glm::vec4(1.0f));
    Part rivets;
    for (float z : {0.65f, 0.82f, 0.99f}) {
        rivets.Append(Prism(Circle({z, 0.3f}, 0.014f, 12), -0.04f, 0.04f, glm::vec4(1.0f)));
    }
    return {{"blade", {b}}, {"ring", {ring}}, {"handle", {handle}}, {"rivets", {rivets}}};
}

std::vector<NamedMesh> KnifeSawPastry() {
    // A slim offset saw: scalloped edge, the handle raised above the blade's spine.
    Contour blade = {{0.46f, 0.03f}, {0.46f, 0.2f}, {-0.78f, 0.2f}, {-0.84f, 0.12f}, {-0.84f, 0.03f}};
    Part b = Prism(blade, -0.0045f, 0.0045f, glm::vec4(1.0f));
    for (int i = 0; i < 20; ++i) {
        float z = -0.82f + 0.064f * static_cast<float>(i);
        Contour scallop;
        for (int k = 0; k <= 8; ++k) {
            float a = 3.14159f * static_cast<float>(k) / 8.0f;
            scallop.push_back({z + 0.032f - 0.032f * std::cos(a), 0.03f - 0.03f * std::sin(a)});
        }
        std::reverse(scallop.begin(), scallop.end());
        b.Append(Prism(scallop, -0.004f, 0.004f, glm::vec4(1.0f)));
    }
    Part neck = Prism({{0.46f, 0.14f}, {0.56f, 0.14f}, {0.6f, 0.3f}, {0.52f, 0.3f}}, -0.006f, 0.006f, glm::vec4(1.0f));
    b.Append(neck);
    Part handle = Handle(0.58f, 1.18f, 0.33f, 0.03f, 0.045f, glm::vec4(1.0f));
    return {{"blade", {b}}, {"handle", {handle}}};
}

std::vector<NamedMesh> KnifeSaberRuby() {
    // A thicker beam with a curved guard and a ridged hilt.
    Contour core = Circle({0.0f, 0.035f}, 0.034f, 24);
    Part blade = Extrude(core, ALONG_Z, RoundedStations(-0.86f, 0.56f, 0.034f, 4), {0.0f, 0.035f},
                         RoundEnds(-0.86f, 0.56f, 0.034f, 0.3f), 1.0f);
    Tint(blade, glm::vec4(1.0f));
    Part hilt;
    for (int i = 0; i < 5; ++i) {
        float z0 = 0.62f + 0.09f * static_cast<float>(i);
        float r = i % 2 ? 0.043f : 0.05f;
        hilt.Append(Extrude(Circle({0.0f, 0.035f}, r, 24), ALONG_Z, z0, z0 + 0.09f, 1, {0.0f, 0.035f}, ONE, 1.0f));
    }
    Part guard = Extrude(SuperEllipse({0.0f, 0.035f}, 0.12f, 0.05f, 0.05f, 2.5f, 2.5f, 32), ALONG_Z, 0.56f, 0.62f, 1,
                         {0.0f, 0.035f}, ONE, 1.0f);
    Tint(hilt, glm::vec4(1.0f));
    Tint(guard, glm::vec4(1.0f));
    return {{"blade", {blade}}, {"hilt", {hilt}}, {"guard", {guard}}};
}

std::vector<NamedMesh> KnifeChainsawGold() {
    // A longer bar on a rounder engine body with a top handle.
    glm::vec2 barC(-0.14f, 0.1f);
    Contour bar = SuperEllipse(barC, 0.76f, 0.075f, 0.075f, 5.0f, 5.0f, 96);
    Contour chainOut = SuperEllipse(barC, 0.78f, 0.095f, 0.095f, 5.0f, 5.0f, 96);
    Part barPart = Prism(bar, -0.008f, 0.008f, glm::vec4(1.0f));
    Part chain = Tube(chainOut, bar, Frame{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, -0.013f, 0.013f, 1, 1.0f);
    for (auto& uv : chain.uvs) uv = {uv.y * 26.0f, uv.x};
    Tint(chain, glm::vec4(1.0f));
    glm::vec2 bodyC(0.85f, 0.2f);
    Part body =
        Extrude(SuperEllipse(bodyC, 0.26f, 0.2f, 0.2f, 3.5f, 3.5f, 48), ALONG_X, -0.11f, 0.11f, 1, bodyC, ONE, 1.0f);
    Tint(body, glm::vec4(1.0f));
    Part grip = Handle(0.7f, 1.0f, 0.48f, 0.025f, 0.03f, glm::vec4(1.0f));
    return {{"bar", {barPart}}, {"chain", {chain}}, {"body", {body}}, {"grip", {grip}}};
}

// ---- trays: the top on y = 0, running along x under the object's whole travel; the bucket
// where slices fall sits past the knife at +x.

Part OpenBox(glm::vec3 mn, glm::vec3 mx, float wall) {
    Part p = Box(mn, {mx.x, mn.y + wall, mx.z});
    p.Append(Box(mn, {mn.x + wall, mx.y, mx.z}));
    p.Append(Box({mx.x - wall, mn.y, mn.z}, mx));
    p.Append(Box(mn, {mx.x, mx.y, mn.z + wall}));
    p.Append(Box({mn.x, mn.y, mx.z - wall}, mx));
    Tint(p, glm::vec4(1.0f));
    return p;
}

std::vector<NamedMesh> TrayWood() {
    // A flat board whose ends taper to 0.9 of its size over their last ramp: the taper is
    // straight, so the board needs a station only where it starts.
    const float t0 = -3.4f, t1 = 1.05f, ramp = 0.556f;
    Contour c = SuperEllipse({0.0f, -0.06f}, 0.78f, 0.06f, 0.06f, 8.0f, 8.0f, 48);
    auto taper = [=](float t) { return 0.9f + 0.1f * std::min(1.0f, std::min(t - t0, t1 - t) / ramp); };
    Part board = Extrude(c, ALONG_X, {t0, t0 + ramp, t1 - ramp, t1}, {0.0f, -0.06f}, taper, 4.0f);
    Bake(board, 1.0f, 0.8f);
    Part bucket = OpenBox({-0.45f, -0.55f, -0.75f}, {0.45f, 0.0f, 0.75f}, 0.04f);
    for (size_t i = 0; i < bucket.uvs.size(); ++i) bucket.uvs[i] *= 1.5f;
    return {{"board", {board}}, {"bucket", {bucket}}};
}

std::vector<NamedMesh> TrayMetal() {
    Part base = Box({-3.4f, -0.04f, -0.8f}, {1.05f, 0.0f, 0.8f});
    base.Append(Box({-3.4f, -0.04f, -0.84f}, {1.05f, 0.06f, -0.8f}));
    base.Append(Box({-3.4f, -0.04f, 0.8f}, {1.05f, 0.06f, 0.84f}));
    for (auto& uv : base.uvs) uv *= 0.5f;
    Tint(base, glm::vec4(1.0f));
    Part bucket = OpenBox({-0.45f, -0.6f, -0.8f}, {0.45f, -0.02f, 0.8f}, 0.025f);
    return {{"tray", {base}}, {"bucket", {bucket}}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: gen-objects ASSETS_DIR\n";
        return 2;
    }
    std::filesystem::path assets = argv[1];
    for (const char* d : {"objects", "knives", "trays", "textures"}) std::filesystem::create_directories(assets / d);
    bool ok = Textures::WriteAll(assets / "textures");
    for (auto m : {Loaf(), Roll(), Cake(), Sausage(), Cheese(), Watermelon(), Cucumber(), SwissRoll(), Carrot(),
                   Salami(), GalaPie()})
        ok &= WriteGltf(assets / "objects" / (m.name + ".gltf"), {m});
    ok &= WriteGltf(assets / "knives" / "KnifeChef.gltf", KnifeChef());
    ok &= WriteGltf(assets / "knives" / "KnifeSaw.gltf", KnifeSaw());
    ok &= WriteGltf(assets / "knives" / "KnifeSaber.gltf", KnifeSaber());
    ok &= WriteGltf(assets / "knives" / "KnifeChainsaw.gltf", KnifeChainsaw());
    ok &= WriteGltf(assets / "knives" / "KnifeChefSantoku.gltf", KnifeChefSantoku());
    ok &= WriteGltf(assets / "knives" / "KnifeChefCleaver.gltf", KnifeChefCleaver());
    ok &= WriteGltf(assets / "knives" / "KnifeSawPastry.gltf", KnifeSawPastry());
    ok &= WriteGltf(assets / "knives" / "KnifeSaberRuby.gltf", KnifeSaberRuby());
    ok &= WriteGltf(assets / "knives" / "KnifeChainsawGold.gltf", KnifeChainsawGold());
    ok &= WriteGltf(assets / "trays" / "TrayWood.gltf", TrayWood());
    ok &= WriteGltf(assets / "trays" / "TrayMetal.gltf", TrayMetal());
    std::cout << (ok ? "gen-objects: wrote meshes and textures to " : "gen-objects: FAILED writing to ") << assets
              << "\n";
    return ok ? 0 : 1;
}
