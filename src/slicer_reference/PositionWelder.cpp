/*
 * Groups vertices by position with a union-find. Equal positions first collapse into one point,
 * the points are sorted into grid cells, and near neighbours are joined into one tree. The id is
 * the root of that tree, so ids compare only within one welder and can have gaps.
 */
#include "slicer_reference/PositionWelder.h"

#include <array>
#include <cmath>
#include <map>

PositionWelder::PositionWelder(const std::vector<glm::vec3>& positions) {
    std::map<std::array<float, 3>, int> unique;
    ids.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        const glm::vec3& p = positions[i];
        // The size is read before the push, so it is the index a new point will get; a repeat
        // keeps the first index.
        auto [it, fresh] = unique.try_emplace({p.x, p.y, p.z}, static_cast<int>(points.size()));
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
        cells[{Cell(points[i].x), Cell(points[i].y), Cell(points[i].z)}].push_back(static_cast<int>(i));
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const glm::vec3& p = points[i];
        // Cells are four WELD wide, so points within one WELD are at most one cell apart on each
        // axis and these 27 cells hold every candidate.
        for (long x = Cell(p.x) - 1; x <= Cell(p.x) + 1; ++x) {
            for (long y = Cell(p.y) - 1; y <= Cell(p.y) + 1; ++y) {
                for (long z = Cell(p.z) - 1; z <= Cell(p.z) + 1; ++z) {
                    auto it = cells.find({x, y, z});
                    if (it == cells.end()) {
                        continue;
                    }
                    for (int j : it->second) {
                        const glm::vec3& q = points[static_cast<size_t>(j)];
                        if (std::fabs(q.x - p.x) <= WELD && std::fabs(q.y - p.y) <= WELD &&
                            std::fabs(q.z - p.z) <= WELD) {
                            // Joining roots merges whole groups: x = 0, 0.00008 and 0.00016 share
                            // one root through the middle point.
                            parent[static_cast<size_t>(Find(static_cast<int>(i)))] = Find(j);
                        }
                    }
                }
            }
        }
    }
}

long PositionWelder::Cell(float c) {
    // Rounding down keeps cells equally wide across zero: -0.0001 falls in cell -1, 0.0001 in cell
    // 0.
    return static_cast<long>(std::floor(c / (4.0f * WELD)));
}

int PositionWelder::Find(int i) {
    while (parent[static_cast<size_t>(i)] != i) {
        // Linking to the grandparent shortens later walks and leaves the root unchanged.
        parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
        i = parent[static_cast<size_t>(i)];
    }
    return i;
}
