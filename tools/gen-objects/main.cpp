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
        {SuperEllipse({0.04f, 0.33f}, 0.09f, 0.075f, 0.075f, 3.5f, 3.5f, 40), {1.0f, 0.52f, 0.32f, 1}},   // salmon
        {Circle({-0.1f, 0.23f}, 0.05f, 32), {0.45f, 0.78f, 0.32f, 1}},                                     // cucumber
        {SuperEllipse({-0.07f, 0.42f}, 0.05f, 0.035f, 0.035f, 6.0f, 6.0f, 32), {1.0f, 0.86f, 0.3f, 1}},   // omelette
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
        shell.uvs[i] = {endFace ? 0.5f : (shell.positions[i].x + L) / L, endFace ? shell.positions[i].y : shell.uvs[i].y};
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
    Contour blade = {{0.5f, 0.0f}, {0.5f, 0.3f}, {-0.3f, 0.29f}, {-0.55f, 0.22f}, {-0.68f, 0.12f}, {-0.74f, 0.03f}, {-0.75f, 0.0f}};
    Part b = Prism(blade, -0.006f, 0.006f, glm::vec4(1.0f));
    Part bolster = Prism({{0.5f, 0.17f}, {0.56f, 0.17f}, {0.56f, 0.31f}, {0.5f, 0.31f}}, -0.016f, 0.016f, glm::vec4(1.0f));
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
    Part blade = Extrude(core, ALONG_Z, RoundedStations(-0.82f, 0.58f, 0.03f, 4), {0.0f, 0.03f}, RoundEnds(-0.82f, 0.58f, 0.03f, 0.3f), 1.0f);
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
    for (auto m : {Loaf(), Roll(), Cake(), Sausage()}) ok &= WriteGltf(assets / "objects" / (m.name + ".gltf"), {m});
    ok &= WriteGltf(assets / "knives" / "KnifeChef.gltf", KnifeChef());
    ok &= WriteGltf(assets / "knives" / "KnifeSaw.gltf", KnifeSaw());
    ok &= WriteGltf(assets / "knives" / "KnifeSaber.gltf", KnifeSaber());
    ok &= WriteGltf(assets / "knives" / "KnifeChainsaw.gltf", KnifeChainsaw());
    ok &= WriteGltf(assets / "trays" / "TrayWood.gltf", TrayWood());
    ok &= WriteGltf(assets / "trays" / "TrayMetal.gltf", TrayMetal());
    std::cout << (ok ? "gen-objects: wrote meshes and textures to " : "gen-objects: FAILED writing to ") << assets << "\n";
    return ok ? 0 : 1;
}
