#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/render/Mesh.h"
#include "slicer/SlicePlane.h"
#include "slicer_reference/ProceduralMeshes.h"

// Closed meshes shaped the way modelled objects are: rings of vertices at round heights, seams
// with duplicated vertices, flat faces on grid planes, surfaces passing through themselves.
// Planes through those rings and faces are what crack a cap when the cap's outline and the
// side's seam disagree.
namespace HardMeshes {

struct Builder {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> indices;

    uint32_t Add(const glm::vec3& p, const glm::vec2& t, const glm::vec3& n) {
        positions.push_back(p);
        uv.push_back(t);
        normals.push_back(n);
        colors.push_back(glm::vec4(0.5f + 0.5f * n, 1.0f));
        return static_cast<uint32_t>(positions.size() - 1);
    }
    // Counter-clockwise seen from outside.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { indices.insert(indices.end(), {a, b, c, a, c, d}); }

    std::unique_ptr<Mesh> Finish() {
        auto mesh = std::make_unique<Mesh>();
        mesh->SetIndexFormat(positions.size() > 65535 ? IndexFormat::UINT32 : IndexFormat::UINT16);
        mesh->SetVertices(positions);
        mesh->SetUV(uv);
        mesh->SetNormals(normals);
        mesh->SetColors(colors);
        mesh->SetSubMeshCount(1);
        mesh->SetIndices(0, indices, false);
        mesh->RecalculateBounds();
        return mesh;
    }
};

// A surface of revolution around y through the profile points (radius, height), bottom to top,
// closed by a pole at each end. The seam column (angle 0, on +x) is duplicated for its texture
// coordinates, as modelling tools export it.
inline std::unique_ptr<Mesh> Lathe(const std::vector<glm::vec2>& profile, int segments, float bottom, float top) {
    Builder b;
    const float tau = 2.0f * std::numbers::pi_v<float>;
    const int rows = static_cast<int>(profile.size());
    auto at = [&](int r, int s) { return static_cast<uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rows; ++r) {
        for (int s = 0; s <= segments; ++s) {
            float a = tau * static_cast<float>(s % segments) / static_cast<float>(segments);
            glm::vec3 d(std::cos(a), 0.0f, -std::sin(a));
            b.Add(d * profile[static_cast<size_t>(r)].x + glm::vec3(0, profile[static_cast<size_t>(r)].y, 0),
                  {static_cast<float>(s) / static_cast<float>(segments),
                   static_cast<float>(r) / static_cast<float>(rows)},
                  d);
        }
    }
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            b.Quad(at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
        }
    }
    uint32_t south = b.Add({0, bottom, 0}, {0.5f, 0}, {0, -1, 0});
    uint32_t north = b.Add({0, top, 0}, {0.5f, 1}, {0, 1, 0});
    for (int s = 0; s < segments; ++s) {
        b.indices.insert(b.indices.end(), {south, at(0, s + 1), at(0, s)});
        b.indices.insert(b.indices.end(), {north, at(rows - 1, s), at(rows - 1, s + 1)});
    }
    return b.Finish();
}

// UV sphere of radius 0.5: rings at equal latitude steps, the equator among them.
inline std::unique_ptr<Mesh> UVSphere(int segments, int rings) {
    std::vector<glm::vec2> profile;
    for (int r = 1; r < rings; ++r) {
        float lat = std::numbers::pi_v<float> * (static_cast<float>(r) / static_cast<float>(rings) - 0.5f);
        profile.push_back({0.5f * std::cos(lat), 0.5f * std::sin(lat)});
    }
    return Lathe(profile, segments, -0.5f, 0.5f);
}

// A turned vase with rings at round heights (0.1 apart) and a flat-shouldered step.
inline std::unique_ptr<Mesh> Vase(int segments) {
    return Lathe({{0.30f, -0.4f},
                  {0.40f, -0.3f},
                  {0.40f, -0.2f},
                  {0.25f, -0.1f},
                  {0.25f, 0.0f},
                  {0.35f, 0.0f},
                  {0.35f, 0.1f},
                  {0.20f, 0.2f},
                  {0.15f, 0.3f},
                  {0.20f, 0.4f}},
                 segments, -0.4f, 0.4f);
}

// Axis-aligned box from -half to half with every face a grid of cells x cells quads, so the
// grid planes pass through whole rows of vertices and the faces lie on x, y, z = +-half.
inline std::unique_ptr<Mesh> GridBox(int cells, float half = 0.5f) {
    Builder b;
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        uint32_t base = static_cast<uint32_t>(b.positions.size());
        for (int j = 0; j <= cells; ++j) {
            for (int i = 0; i <= cells; ++i) {
                float s = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(cells);
                float t = -1.0f + 2.0f * static_cast<float>(j) / static_cast<float>(cells);
                b.Add((f[0] + f[1] * s + f[2] * t) * half, {0.5f + 0.5f * s, 0.5f + 0.5f * t}, f[0]);
            }
        }
        auto at = [&](int i, int j) { return base + static_cast<uint32_t>(j * (cells + 1) + i); };
        for (int j = 0; j < cells; ++j) {
            for (int i = 0; i < cells; ++i) {
                b.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
            }
        }
    }
    return b.Finish();
}

// The same surface with every triangle on vertices of its own.
inline std::unique_ptr<Mesh> Unwelded(const Mesh& mesh) {
    auto out = std::make_unique<Mesh>();
    std::vector<glm::vec3> p;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec3> n;
    std::vector<glm::vec4> c;
    out->SetSubMeshCount(mesh.SubMeshCount());
    std::vector<std::vector<uint32_t>> submeshes(static_cast<size_t>(mesh.SubMeshCount()));
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        for (uint32_t i : mesh.GetIndices(s)) {
            submeshes[static_cast<size_t>(s)].push_back(static_cast<uint32_t>(p.size()));
            p.push_back(mesh.GetVertices()[i]);
            uv.push_back(mesh.GetUV()[i]);
            n.push_back(mesh.GetNormals()[i]);
            c.push_back(mesh.GetColors()[i]);
        }
    }
    out->SetIndexFormat(p.size() > 65535 ? IndexFormat::UINT32 : IndexFormat::UINT16);
    out->SetVertices(p);
    out->SetUV(uv);
    out->SetNormals(n);
    out->SetColors(c);
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        out->SetIndices(s, submeshes[static_cast<size_t>(s)], false);
    }
    out->RecalculateBounds();
    return out;
}

// Moves every vertex within `reach` of the plane by +-offset along the normal, the sign from
// a fixed sequence; with offset 0 the vertices are put exactly where the plane's distance is
// smallest in float. Equal positions move alike, so the mesh stays closed.
inline std::unique_ptr<Mesh> Nudged(const Mesh& mesh, const SlicePlane& plane, float offset, float reach = 2e-5f) {
    std::vector<glm::vec3> p = mesh.GetVertices();
    for (glm::vec3& v : p) {
        float d = glm::dot(plane.normal, v) - plane.dist;
        if (std::fabs(d) > reach) {
            continue;
        }
        // Sign from the position, so copies of one vertex in an unwelded mesh agree.
        uint32_t h =
            static_cast<uint32_t>(std::lround(v.x * 1000.0f) * 73856093L ^ std::lround(v.y * 1000.0f) * 19349663L ^
                                  std::lround(v.z * 1000.0f) * 83492791L);
        float sign = ((h >> 7) & 1) ? 1.0f : -1.0f;
        v += plane.normal * (sign * offset - d);
    }
    auto out = std::make_unique<Mesh>();
    out->SetIndexFormat(mesh.GetIndexFormat());
    out->SetVertices(p);
    out->SetUV(mesh.GetUV());
    out->SetNormals(mesh.GetNormals());
    out->SetColors(mesh.GetColors());
    out->SetSubMeshCount(mesh.SubMeshCount());
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        out->SetIndices(s, mesh.GetIndices(s), false);
    }
    out->RecalculateBounds();
    return out;
}

// A double pyramid over a 7-corner polygon in the plane z = 0, apexes at z = +-1: mirror
// symmetric, every edge used once each way. The polygon folds over itself: the zig-zag
// P1 -> P2 -> P3 -> P4 is followed by the long edge P4 -> P5 back across it, which P2 pokes
// through, so the outline crosses itself twice and the tip beyond P4 -> P5 is wound round twice.
inline std::unique_ptr<Mesh> FoldedBipyramid() {
    const std::vector<glm::vec2> polygon = {
        {0, 0}, {1, 2}, {2, 0}, {3, 2}, {-1, 1.5f}, {-1, -2}, {3, -2},
    };
    HardMeshes::Builder b;
    const uint32_t top = b.Add({1, -0.5f, 1}, {0.5f, 1}, {0, 0, 1});
    const uint32_t bottom = b.Add({1, -0.5f, -1}, {0.5f, 0}, {0, 0, -1});
    std::vector<uint32_t> ring;
    for (const glm::vec2& p : polygon) {
        ring.push_back(b.Add({p, 0}, p * 0.25f, glm::normalize(glm::vec3(p, 0.1f))));
    }
    for (size_t i = 0; i < ring.size(); ++i) {
        const uint32_t p = ring[i];
        const uint32_t q = ring[(i + 1) % ring.size()];
        b.indices.insert(b.indices.end(), {p, q, top, q, p, bottom});
    }
    return b.Finish();
}

// Two unit cubes, one submesh, overlapping by half on x and y and a quarter on z (no face of
// one lies in a face of the other): a cut across both meets two outlines crossing twice, the
// overlap wound round twice.
inline std::unique_ptr<Mesh> OverlappingCubes() {
    auto cube = ProceduralMeshes::Cube();
    HardMeshes::Builder b;
    for (const glm::vec3 offset : {glm::vec3(0.0f), glm::vec3(0.5f, 0.5f, 0.25f)}) {
        const uint32_t base = static_cast<uint32_t>(b.positions.size());
        for (size_t i = 0; i < cube->GetVertices().size(); ++i) {
            b.Add(cube->GetVertices()[i] + offset, cube->GetUV()[i], cube->GetNormals()[i]);
        }
        for (uint32_t i : cube->GetIndices(0)) {
            b.indices.push_back(base + i);
        }
    }
    return b.Finish();
}

// A sphere with a smaller one inside it, off centre, in one submesh: a cut through both meets
// two outlines one inside the other running the same way, the inner disc wound round twice.
inline std::unique_ptr<Mesh> SphereWithInner(float innerRadius, const glm::vec3& innerCentre) {
    HardMeshes::Builder b;
    for (const auto& [radius, centre] : {std::pair{0.5f, glm::vec3(0.0f)}, std::pair{innerRadius, innerCentre}}) {
        auto sphere = ProceduralMeshes::Icosphere(2, radius);
        const uint32_t base = static_cast<uint32_t>(b.positions.size());
        for (size_t i = 0; i < sphere->GetVertices().size(); ++i) {
            b.Add(sphere->GetVertices()[i] + centre, sphere->GetUV()[i], sphere->GetNormals()[i]);
        }
        for (uint32_t i : sphere->GetIndices(0)) {
            b.indices.push_back(base + i);
        }
    }
    return b.Finish();
}

inline std::unique_ptr<Mesh> NestedSpheres() {
    return SphereWithInner(0.3f, {0.05f, 0.1f, 0});
}

// The inner disc wound round twice is a speck, well under a thousandth of the outline's area.
inline std::unique_ptr<Mesh> SpeckInSphere() {
    return SphereWithInner(0.008f, {0.03f, 0, 0.1f});
}

}  // namespace HardMeshes
