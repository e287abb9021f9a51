// Cap triangulation: the outline is chained from the cut edges, then handed whole to the GLU
// tessellator (libtess, the sweep-line triangulator of Eric Veach's SIGGRAPH 1991 "An
// Algorithm for Polygon Tessellation"), which handles holes and self-overlap under the
// even-odd rule.
#include "slicer/CapBuilder.h"

#include <algorithm>
#include <bit>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/tess/Tessellator.h"

namespace {

constexpr float FLOAT_MAX = 3.4028235e38f;
// Below this length a vector has no direction (normalising it gives zero).
constexpr float NORMALIZE_EPSILON = 1e-5f;
// Squared length under which a vector counts as zero.
constexpr float ZERO_SQR_EPSILON = 9.99999944e-11f;

glm::vec3 SafeNormalize(const glm::vec3& v) {
    float length = glm::length(v);
    return length > NORMALIZE_EPSILON ? v / length : glm::vec3(0.0f);
}

bool IsZero(const glm::vec3& v) {
    return glm::dot(v, v) < ZERO_SQR_EPSILON;
}

// How far apart two edge ends are (per axis, the measure of the join tolerance).
float Gap(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    return std::max(d.x, std::max(d.y, d.z));
}

// The chain's next edge: of the free edges with an end that meets `end`, the one whose end is
// nearest; on a tie the lowest index, and within an edge vA before vB. Usually one edge meets
// an end and this is the lowest-index rule; where the seam has points closer together than the
// tolerance (cut points around a vertex next to the plane), the lowest index could jump past
// the point the side's seam goes through next.
struct NextEdge {
    int64_t index = -1;
    bool atB = false;
    float gap = 0.0f;

    void Offer(const Edge& e, size_t j, const Vertex& end) {
        const bool a = end == e.vA;
        const bool b = end == e.vB;
        if (!a && !b) return;
        const float ga = a ? Gap(end.pos, e.vA.pos) : std::numeric_limits<float>::infinity();
        const float gb = b ? Gap(end.pos, e.vB.pos) : std::numeric_limits<float>::infinity();
        const bool useB = gb < ga;
        const float g = useB ? gb : ga;
        if (index < 0 || g < gap || (g == gap && static_cast<int64_t>(j) < index)) {
            index = static_cast<int64_t>(j);
            atB = useB;
            gap = g;
        }
    }
};

// Finds the chain's next edge without scanning every edge: edge ends are bucketed in a grid
// whose cells are much larger than the join tolerance, so an end's partners lie in its own cell
// or, near a cell border, in the neighbour.
class EndpointGrid {
public:
    // False when some coordinate is too large or not finite to be bucketed.
    bool Build(const std::vector<Edge>& edges) {
        endKeys.resize(2 * edges.size());
        for (size_t i = 0; i < edges.size(); ++i) {
            if (!KeyOf(edges[i].vA.pos, endKeys[2 * i]) || !KeyOf(edges[i].vB.pos, endKeys[2 * i + 1])) {
                return false;
            }
        }
        // A hashed run of entries per cell (a chain step looks up one to eight cells), laid out
        // by counting: cells in slot order, each cell's edges in index order.
        size_t slots = 16;
        while (slots < 2 * endKeys.size()) {
            slots *= 2;
        }
        runs.assign(slots, Run{});
        mask = slots - 1;
        auto each = [&](auto&& visit) {
            for (size_t i = 0; i < edges.size(); ++i) {
                visit(endKeys[2 * i], i);
                if (endKeys[2 * i + 1] != endKeys[2 * i]) {
                    visit(endKeys[2 * i + 1], i);
                }
            }
        };
        size_t total = 0;
        each([&](int64_t key, size_t) {
            Run& run = runs[Slot(key)];
            run.key = key;
            run.used = true;
            ++run.end;
            ++total;
        });
        uint32_t next = 0;
        for (Run& run : runs) {
            const uint32_t count = run.end;
            run.begin = run.end = next;
            next += count;
        }
        entries.resize(total);
        each([&](int64_t key, size_t i) { entries[runs[Slot(key)].end++] = static_cast<uint32_t>(i); });
        return true;
    }

    // The free edge (mark 0) NextEdge picks for an end at p.
    template <typename IsFree>
    NextEdge Nearest(const glm::vec3& p, const std::vector<Edge>& edges, IsFree&& isFree) const {
        int64_t lo[3];
        int64_t hi[3];
        for (int axis = 0; axis < 3; ++axis) {
            lo[axis] = Cell(p[axis] - SEARCH_RADIUS);
            hi[axis] = Cell(p[axis] + SEARCH_RADIUS);
        }
        Vertex end(0, p);
        NextEdge best;
        for (int64_t x = lo[0]; x <= hi[0]; ++x) {
            for (int64_t y = lo[1]; y <= hi[1]; ++y) {
                for (int64_t z = lo[2]; z <= hi[2]; ++z) {
                    const Run& run = runs[Slot(Pack(x, y, z))];
                    for (uint32_t k = run.begin; k < run.end; ++k) {
                        const size_t j = entries[k];
                        if (isFree(j)) best.Offer(edges[j], j, end);
                    }
                }
            }
        }
        return best;
    }

private:
    // A cell's edges are entries[begin .. end); an unused slot has none.
    struct Run {
        int64_t key = 0;
        uint32_t begin = 0;
        uint32_t end = 0;
        bool used = false;
    };

    // The slot of `key`: where it is, or the free one where it would go (linear probing in a
    // table at most a quarter full).
    size_t Slot(int64_t key) const {
        size_t h = static_cast<size_t>((static_cast<uint64_t>(key) * 0x9e3779b97f4a7c15ull) >> 32) & mask;
        while (runs[h].used && runs[h].key != key) {
            h = (h + 1) & mask;
        }
        return h;
    }

    // Cells of 1/64 unit; twice the tolerance as search radius covers float rounding of the
    // comparison itself.
    static constexpr float CELL_SIZE = 1.0f / 64.0f;
    static constexpr float SEARCH_RADIUS = 2.0f * Vertex::POSITION_TOLERANCE;
    // |coordinate| / CELL_SIZE must fit the 21 bits a packed axis gets.
    static constexpr float MAX_COORDINATE = 16000.0f;

    static int64_t Cell(float c) { return static_cast<int64_t>(std::floor(c / CELL_SIZE)); }

    static int64_t Pack(int64_t x, int64_t y, int64_t z) {
        constexpr int64_t bias = int64_t(1) << 20;
        return ((x + bias) << 42) | ((y + bias) << 21) | (z + bias);
    }

    static bool KeyOf(const glm::vec3& p, int64_t& key) {
        for (int axis = 0; axis < 3; ++axis) {
            if (!(std::fabs(p[axis]) <= MAX_COORDINATE)) {
                return false;
            }
        }
        key = Pack(Cell(p.x), Cell(p.y), Cell(p.z));
        return true;
    }

    std::vector<int64_t> endKeys;  // per edge: the cells of vA and vB
    std::vector<uint32_t> entries;
    std::vector<Run> runs;
    size_t mask = 0;
};

// An edge lying in the plane between two kept triangles (a crease resting on the plane) is
// emitted by both and borders nothing: such pairs, equal ends in either direction, are removed.
// Only edges between input vertices can repeat exactly, so a cut through no band vertex keeps
// every edge in its order.
void DropSharedEdges(std::vector<Edge>& edges) {
    auto less = [](const glm::vec3& x, const glm::vec3& y) {
        if (x.x != y.x) return x.x < y.x;
        if (x.y != y.y) return x.y < y.y;
        return x.z < y.z;
    };
    // Equal as == compares floats, so 0 and -0 hash alike.
    auto bits = [](float f) { return f == 0.0f ? 0u : std::bit_cast<uint32_t>(f); };
    auto hash = [&](const glm::vec3& lo, const glm::vec3& hi) {
        uint64_t h = 0x9e3779b97f4a7c15ull;
        for (float f : {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z}) {
            h = (h ^ bits(f)) * 0x100000001b3ull;
        }
        return static_cast<size_t>(h ^ (h >> 29));
    };
    std::vector<bool> drop(edges.size(), false);
    bool any = false;
    // An edge's ends in a fixed order; slots hold the edge of a key still waiting for its
    // partner (NONE once paired: a third copy waits anew, as a fourth would pair with it).
    constexpr uint32_t EMPTY = 0xffffffffu;
    constexpr uint32_t NONE = 0xfffffffeu;
    struct Slot {
        uint32_t first = EMPTY;  // an edge with this key (EMPTY: unused slot)
        uint32_t waiting = NONE;
    };
    size_t slots = 16;
    while (slots < 2 * edges.size()) {
        slots *= 2;
    }
    std::vector<Slot> table(slots);
    auto ends = [&](size_t i, glm::vec3& lo, glm::vec3& hi) {
        const glm::vec3& a = edges[i].vA.pos;
        const glm::vec3& b = edges[i].vB.pos;
        const bool flip = less(b, a);
        lo = flip ? b : a;
        hi = flip ? a : b;
    };
    for (size_t i = 0; i < edges.size(); ++i) {
        // So is an edge of no length (a cut point put on a vertex next to the plane, twice).
        if (edges[i].vA.pos == edges[i].vB.pos) {
            drop[i] = any = true;
            continue;
        }
        glm::vec3 lo;
        glm::vec3 hi;
        ends(i, lo, hi);
        size_t h = hash(lo, hi) & (slots - 1);
        while (table[h].first != EMPTY) {
            glm::vec3 lo2;
            glm::vec3 hi2;
            ends(table[h].first, lo2, hi2);
            if (lo2 == lo && hi2 == hi) {
                break;
            }
            h = (h + 1) & (slots - 1);
        }
        Slot& slot = table[h];
        if (slot.first == EMPTY) {
            slot.first = static_cast<uint32_t>(i);
        }
        if (slot.waiting == NONE) {
            slot.waiting = static_cast<uint32_t>(i);
        } else {
            drop[slot.waiting] = drop[i] = any = true;
            slot.waiting = NONE;
        }
    }
    if (!any) return;
    size_t kept = 0;
    for (size_t i = 0; i < edges.size(); ++i) {
        if (!drop[i]) edges[kept++] = edges[i];
    }
    edges.resize(kept);
}

}  // namespace

float CapBuilder::TriArea2D(float x1, float y1, float x2, float y2, float x3, float y3) {
    return (x1 - x2) * (y2 - y3) - (x2 - x3) * (y1 - y2);
}

void CapBuilder::Frame(const glm::vec3& normal, glm::vec3& u, glm::vec3& v) {
    u = SafeNormalize(glm::cross(normal, glm::vec3(0.0f, 1.0f, 0.0f)));
    if (IsZero(u)) {
        u = SafeNormalize(glm::cross(normal, glm::vec3(0.0f, 0.0f, 1.0f)));
    }
    if (IsZero(u)) {
        u = SafeNormalize(glm::cross(normal, glm::vec3(1.0f, 0.0f, 0.0f)));
    }
    v = glm::cross(u, normal);
}

std::vector<std::vector<Edge>> CapBuilder::SortEdges(std::vector<Edge>& allEdges) {
    std::vector<std::vector<Edge>> contours;
    const size_t count = allEdges.size();
    std::vector<int> mark(count, 0);
    auto isFree = [&mark](size_t j) { return mark[j] == 0; };

    EndpointGrid grid;
    const bool useGrid = count > 64 && grid.Build(allEdges);

    size_t top = count;  // every index >= top is taken
    for (int chainIndex = 0, m = 2; chainIndex < MAX_CHAINS; ++chainIndex, ++m) {
        while (top > 0 && mark[top - 1] != 0) {
            --top;
        }
        if (top == 0) {
            break;
        }
        size_t current = top - 1;
        const Vertex start = allEdges[current].vA;
        std::vector<Edge> chain;
        while (true) {
            chain.push_back(allEdges[current]);
            mark[current] = m;
            const Vertex end = allEdges[current].vB;
            NextEdge pick;
            if (useGrid) {
                pick = grid.Nearest(end.pos, allEdges, isFree);
            } else {
                for (size_t j = 0; j < count; ++j) {
                    if (mark[j] == 0) pick.Offer(allEdges[j], j, end);
                }
            }
            // The chain closes where its end meets its start, unless a free edge's end lies
            // nearer still: cut points around a vertex next to the plane can be closer together
            // than ends join, and closing early there would leave the points after the end out
            // of the outline (and an edge between two of them would close on itself).
            if (end == start && !(pick.index >= 0 && pick.gap < Gap(end.pos, start.pos))) {
                break;
            }
            if (pick.index < 0) {
                break;
            }
            if (pick.atB) {
                allEdges[static_cast<size_t>(pick.index)].Flip();
            }
            current = static_cast<size_t>(pick.index);
        }
        if (chain.size() >= MIN_CONTOUR_EDGES) {
            contours.push_back(std::move(chain));
        }
    }
    return contours;
}

int32_t CapBuilder::Build(std::vector<Edge>& edgeList, std::vector<Triangle>& triangles, int32_t maxVertexId,
                          const glm::vec3& normal, const TextureRegion& texRegion, UVMap& uvMap, std::string& error) {
    const int32_t firstId = maxVertexId;
    if (edgeList.size() < MIN_CONTOUR_EDGES) {
        return maxVertexId;
    }
    DropSharedEdges(edgeList);
    std::vector<std::vector<Edge>> contours = SortEdges(edgeList);
    if (contours.empty()) {
        Log::Info("No Countours found");
        return maxVertexId;
    }

    glm::vec3 u;
    glm::vec3 v;
    Frame(normal, u, v);

    uvMap.minLocal = glm::vec2(FLOAT_MAX, FLOAT_MAX);
    uvMap.maxLocal = glm::vec2(-FLOAT_MAX, -FLOAT_MAX);

    std::vector<Mapped2D> mapped;
    size_t outline = 0;
    for (const std::vector<Edge>& contour : contours) {
        outline += contour.size();
    }
    mapped.reserve(outline);
    Tessellator tess;
    std::vector<TessVertex> contourVertices;
    for (const std::vector<Edge>& contour : contours) {
        contourVertices.clear();
        for (size_t i = 0; i < contour.size(); ++i) {
            const Vertex& a = contour[i].vA;
            glm::vec2 p(glm::dot(u, a.pos), glm::dot(v, a.pos));
            Vertex data(maxVertexId + 1 + static_cast<int32_t>(i), a.pos, a.uv, a.normal, a.color);
            contourVertices.push_back({glm::vec3(p, 0.0f), static_cast<int>(mapped.size())});
            mapped.push_back({data, p});
            uvMap.minLocal = glm::min(uvMap.minLocal, p);
            uvMap.maxLocal = glm::max(uvMap.maxLocal, p);
        }
        maxVertexId += static_cast<int32_t>(contour.size());
        tess.AddContour(contourVertices, ContourOrientation::CLOCKWISE);
    }
    // The tessellator merges outline points that coincide (an outline through one vertex twice,
    // where the plane meets a saddle) and splits edges where they cross. Either way the point it
    // makes must be one of the outline's own, or the cap's border gains a point the side's seam
    // lacks (or loses the triangles around it): it takes the nearest of its source points.
    auto combine = [&mapped](const glm::vec3& position, const std::array<int, 4>& data, const std::array<float, 4>&) {
        int nearest = TessVertex::NO_DATA;
        float best = 0.0f;
        for (int source : data) {
            if (source == TessVertex::NO_DATA) continue;
            const glm::vec2 d = mapped[static_cast<size_t>(source)].position - glm::vec2(position);
            const float distance = glm::dot(d, d);
            if (nearest == TessVertex::NO_DATA || distance < best) {
                nearest = source;
                best = distance;
            }
        }
        return nearest;
    };
    try {
        tess.Tessellate(WindingRule::EVEN_ODD, ElementType::POLYGONS, 3, combine);
    } catch (const std::exception& e) {
        error = e.what();
        return firstId;
    }

    const glm::vec2 d = uvMap.Diff();
    const glm::vec2 mn = uvMap.Min();
    const std::vector<int>& elements = tess.Elements();
    const std::vector<TessVertex>& vertices = tess.Vertices();
    const glm::vec3 capNormal = -normal;
    // Each outline point's cap vertex, made once rather than once per triangle corner.
    std::vector<Vertex> capVertices;
    capVertices.reserve(mapped.size());
    for (const Mapped2D& m : mapped) {
        const glm::vec2 uv = texRegion.Map({(m.position.x - mn.x) / d.x, (m.position.y - mn.y) / d.y});
        capVertices.emplace_back(m.vertex.id, m.vertex.pos, uv, capNormal, m.vertex.color);
    }
    triangles.reserve(triangles.size() + elements.size() / 3);
    for (size_t e = 0; e + 2 < elements.size(); e += 3) {
        int data[3];
        bool invented = false;
        for (int k = 0; k < 3; ++k) {
            data[k] = vertices[static_cast<size_t>(elements[e + static_cast<size_t>(k)])].Data;
            invented = invented || data[k] == TessVertex::NO_DATA;
        }
        // A triangle that a merge or a snapped crossing collapsed onto one point covers nothing.
        if (invented ||
            mapped[static_cast<size_t>(data[0])].vertex.pos == mapped[static_cast<size_t>(data[1])].vertex.pos ||
            mapped[static_cast<size_t>(data[1])].vertex.pos == mapped[static_cast<size_t>(data[2])].vertex.pos ||
            mapped[static_cast<size_t>(data[0])].vertex.pos == mapped[static_cast<size_t>(data[2])].vertex.pos) {
            continue;
        }
        Triangle t(capVertices[static_cast<size_t>(data[0])], capVertices[static_cast<size_t>(data[1])],
                   capVertices[static_cast<size_t>(data[2])]);
        t.CalculateSignedVolume();
        triangles.push_back(t);
    }
    return maxVertexId;
}
