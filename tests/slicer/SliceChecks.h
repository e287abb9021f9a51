#pragma once
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/render/Mesh.h"
#include "slicer/SlicePlane.h"
#include "slicer/SlicerOptions.h"

// Checks on slicer output shared by the slicer tests.
namespace SliceChecks {

constexpr float WELD = 1e-4f;

inline SlicerOptions Options(const glm::vec3& point, const glm::vec3& normal)
{
    SlicerOptions o;
    o.planeSlice = SlicePlane(point, glm::normalize(normal));
    return o;
}

inline double Volume(const Mesh& mesh, int firstSubmesh = 0, int lastSubmesh = -1)
{
    if (lastSubmesh < 0) {
        lastSubmesh = mesh.SubMeshCount() - 1;
    }
    const auto& v = mesh.GetVertices();
    double sum = 0.0;
    for (int s = firstSubmesh; s <= lastSubmesh; ++s) {
        const auto& idx = mesh.GetIndices(s);
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            glm::dvec3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
            sum += glm::dot(a, glm::cross(b, c)) / 6.0;
        }
    }
    return sum;
}

// Welds positions that agree within WELD on every axis, transitively: positions joined by a
// chain of such steps weld into one, so every position has one id whatever order they come in
// (a first-come weld can give one position two ids when it sits between two others).
class Welder {
public:
    explicit Welder(const std::vector<glm::vec3>& positions)
    {
        std::map<std::array<float, 3>, int> unique;
        ids.resize(positions.size());
        for (size_t i = 0; i < positions.size(); ++i) {
            const glm::vec3& p = positions[i];
            auto [it, fresh] = unique.try_emplace({ p.x, p.y, p.z }, static_cast<int>(points.size()));
            if (fresh) {
                points.push_back(p);
            }
            ids[i] = it->second;
        }
        parent.resize(points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            parent[i] = static_cast<int>(i);
        }
        std::map<std::array<long, 3>, std::vector<int>> cells;
        for (size_t i = 0; i < points.size(); ++i) {
            cells[{ Cell(points[i].x), Cell(points[i].y), Cell(points[i].z) }].push_back(static_cast<int>(i));
        }
        for (size_t i = 0; i < points.size(); ++i) {
            const glm::vec3& p = points[i];
            for (long x = Cell(p.x) - 1; x <= Cell(p.x) + 1; ++x) {
                for (long y = Cell(p.y) - 1; y <= Cell(p.y) + 1; ++y) {
                    for (long z = Cell(p.z) - 1; z <= Cell(p.z) + 1; ++z) {
                        auto it = cells.find({ x, y, z });
                        if (it == cells.end()) {
                            continue;
                        }
                        for (int j : it->second) {
                            const glm::vec3& q = points[static_cast<size_t>(j)];
                            if (std::fabs(q.x - p.x) <= WELD && std::fabs(q.y - p.y) <= WELD
                                && std::fabs(q.z - p.z) <= WELD) {
                                parent[static_cast<size_t>(Find(static_cast<int>(i)))] = Find(j);
                            }
                        }
                    }
                }
            }
        }
    }

    // The weld id of positions[i].
    int Id(size_t i) { return Find(ids[i]); }

private:
    static long Cell(float c) { return static_cast<long>(std::floor(c / (4.0f * WELD))); }
    int Find(int i)
    {
        while (parent[static_cast<size_t>(i)] != i) {
            parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
            i = parent[static_cast<size_t>(i)];
        }
        return i;
    }
    std::vector<int> ids;
    std::vector<glm::vec3> points;
    std::vector<int> parent;
};

// The surface made of the given submeshes is closed and consistently wound: after welding,
// every edge (u, v) of a non-degenerate triangle is matched by exactly one (v, u) and no other
// (u, v). With `allowPinches`, an edge may be used several times as long as it is used as often
// each way (a surface that touches itself along it, as a cut through a saddle vertex makes).
// Returns a description of the first faults, empty when closed.
inline std::string OpenEdges(const Mesh& mesh, const std::vector<int>& submeshes, bool allowPinches = false)
{
    Welder welder(mesh.GetVertices());
    std::map<std::pair<int, int>, int> directed;
    for (int s : submeshes) {
        const auto& idx = mesh.GetIndices(s);
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            int w[3] = { welder.Id(idx[i]), welder.Id(idx[i + 1]), welder.Id(idx[i + 2]) };
            if (w[0] == w[1] || w[1] == w[2] || w[0] == w[2]) {
                continue; // collapsed within the weld tolerance
            }
            for (int k = 0; k < 3; ++k) {
                ++directed[{ w[k], w[(k + 1) % 3] }];
            }
        }
    }
    std::string faults;
    int shown = 0;
    for (const auto& [edge, count] : directed) {
        auto back = directed.find({ edge.second, edge.first });
        int opposite = back == directed.end() ? 0 : back->second;
        if (allowPinches ? count != opposite : (count != 1 || opposite != 1)) {
            if (shown++ < 5) {
                faults += "edge " + std::to_string(edge.first) + "->" + std::to_string(edge.second) + " x"
                    + std::to_string(count) + ", back x" + std::to_string(opposite) + "; ";
            }
        }
    }
    if (shown > 5) {
        faults += std::to_string(shown) + " faulty edges in all";
    }
    return faults;
}

inline void ExpectSameMesh(const Mesh& x, const Mesh& y)
{
    auto same = [](const auto& a, const auto& b) {
        return a.size() == b.size()
            && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    };
    EXPECT_TRUE(same(x.GetVertices(), y.GetVertices()));
    EXPECT_TRUE(same(x.GetUV(), y.GetUV()));
    EXPECT_TRUE(same(x.GetNormals(), y.GetNormals()));
    EXPECT_TRUE(same(x.GetColors(), y.GetColors()));
    EXPECT_EQ(x.GetIndexFormat(), y.GetIndexFormat());
    ASSERT_EQ(x.SubMeshCount(), y.SubMeshCount());
    for (int s = 0; s < x.SubMeshCount(); ++s) {
        EXPECT_EQ(x.GetIndices(s), y.GetIndices(s)) << "submesh " << s;
        Bounds bx = x.GetSubMeshBounds(s), by = y.GetSubMeshBounds(s);
        EXPECT_EQ(bx.min, by.min);
        EXPECT_EQ(bx.max, by.max);
    }
}

} // namespace SliceChecks
