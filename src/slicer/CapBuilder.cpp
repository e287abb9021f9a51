// Cap triangulation: the outline is chained from the cut edges; an outline that neither crosses
// nor touches itself is triangulated by SweepTriangulator, any other is handed whole to the GLU
// tessellator (libtess, the sweep-line triangulator of Eric Veach's SIGGRAPH 1991 "An
// Algorithm for Polygon Tessellation"), which handles holes, touching points and self-overlap
// under the even-odd rule.
#include "slicer/CapBuilder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/tess/Tessellator.h"
#include "slicer/OutlineCrossings.h"
#include "slicer/SweepTriangulator.h"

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

// The nearest of a combine's source points (merges of coinciding points, and crossings the
// outline was not split at); NO_DATA when none has data.
int NearestSource(const std::vector<CapBuilder::Mapped2D>& mapped, const glm::vec3& position,
                  const std::array<int, 4>& data) {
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
}

// A crossing is reported with the ends of both edges it lies on; a merge with two points.
bool IsCrossing(const std::array<int, 4>& data) {
    return std::all_of(data.begin(), data.end(), [](int d) { return d != TessVertex::NO_DATA; });
}

// Twice the signed area of a contour's points, counter-clockwise positive.
double SignedArea(const std::vector<CapBuilder::Mapped2D>& mapped, size_t first, size_t count) {
    double area = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const glm::vec2& p = mapped[first + i].position;
        const glm::vec2& q = mapped[first + (i + 1) % count].position;
        area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return area;
}

// Per segment of the outline (the contours' segments in turn): +1 when it runs the way the
// cap's border must (against the kept triangle that made its edge), -1 when the other way. A
// segment whose edge does not say, or that closes an open chain, takes its contour's majority,
// else counter-clockwise. `known` is whether every edge said.
std::vector<int> SegmentSigns(const std::vector<std::vector<Edge>>& contours,
                              const std::vector<CapBuilder::Mapped2D>& mapped, bool& known) {
    std::vector<int> signs;
    signs.reserve(mapped.size());
    known = true;
    for (size_t c = 0, base = 0; c < contours.size(); base += contours[c].size(), ++c) {
        const std::vector<Edge>& contour = contours[c];
        int64_t votes = 0;
        for (const Edge& e : contour) {
            votes -= e.along;
            known = known && e.along != 0;
        }
        int fallback = votes > 0 ? 1 : (votes < 0 ? -1 : 0);
        if (fallback == 0) {
            fallback = SignedArea(mapped, base, contour.size()) >= 0.0 ? 1 : -1;
        }
        const bool closed = contour.back().vB == contour.front().vA;
        const size_t first = signs.size();
        const size_t n = contour.size();
        for (size_t i = 0; i < n; ++i) {
            const bool real = i + 1 < n || closed;
            signs.push_back(real && contour[i].along != 0 ? -contour[i].along : fallback);
        }
        // A chain that met itself at a saddle point turns there, so each run of one direction
        // starts and ends at that point: every turn is at one position. Turns elsewhere come
        // from triangles wound against their neighbours, whose edges say nothing reliable.
        const glm::vec2* turn = nullptr;
        bool reliable = true;
        for (size_t i = 0; i < n; ++i) {
            if (signs[first + i] == signs[first + (i + n - 1) % n]) continue;
            const glm::vec2& at = mapped[base + i].position;
            reliable = reliable && (!turn || *turn == at);
            turn = &at;
        }
        if (!reliable) {
            std::fill(signs.begin() + static_cast<std::ptrdiff_t>(first), signs.end(), fallback);
            known = false;
        }
    }
    return signs;
}

// The cap by the outline's winding: every segment is split at its crossings, each contour runs
// the way the cap's border must, and the regions where the winding is at least k (at most -k)
// are tessellated as layer k, facing -normal (+normal). Returns false, leaving everything alone,
// when the outline has no proper crossing and `nested` does not ask for it either (outlines
// inside one another running the same way, which even-odd would take for a hole).
bool BuildByWinding(const std::vector<std::vector<Edge>>& contours, const std::vector<int>& signs, bool nested,
                    std::vector<CapBuilder::Mapped2D>& mapped, const glm::vec3& u, const glm::vec3& v,
                    int32_t& maxVertexId, std::vector<Triangle>& triangles, const glm::vec3& normal,
                    const TextureRegion& texRegion, const UVMap& uvMap, CapBuilder::Seam* seam, std::string& error) {
    // Segment g runs from mapped point g to the next point of its contour.
    std::vector<OutlineCrossings::Segment> segments;
    std::vector<size_t> contourOf;
    std::vector<size_t> first(contours.size());
    segments.reserve(mapped.size());
    for (size_t c = 0, base = 0; c < contours.size(); base += contours[c].size(), ++c) {
        first[c] = base;
        const size_t n = contours[c].size();
        for (size_t i = 0; i < n; ++i) {
            segments.push_back({mapped[base + i].position, mapped[base + (i + 1) % n].position});
            contourOf.push_back(c);
        }
    }
    const std::vector<OutlineCrossings::Crossing> crossings = OutlineCrossings::Find(segments);
    if (crossings.empty() && !nested) {
        return false;
    }

    // The 3D ends of segment g: its edge, or for the segment closing an open chain, the
    // chain's last end and its start.
    auto edgeOf = [&](size_t g, bool& real) -> const Edge& {
        const size_t c = contourOf[g];
        const std::vector<Edge>& contour = contours[c];
        const size_t i = g - first[c];
        real = i + 1 < contour.size() || contour.back().vB == contour.front().vA;
        return contour[i];
    };
    struct OnSegment {
        double t;
        size_t point;
    };
    std::vector<std::vector<OnSegment>> along(segments.size());
    std::vector<glm::vec3> points;
    std::vector<glm::vec4> colors;
    for (const OutlineCrossings::Crossing& x : crossings) {
        bool real = false;
        const Edge& e = edgeOf(x.first, real);
        const glm::vec3 to = real ? e.vB.pos : contours[contourOf[x.first]].front().vA.pos;
        const float t = static_cast<float>(x.tFirst);
        points.push_back(e.vA.pos + (to - e.vA.pos) * t);
        colors.push_back(e.vA.color + (e.vB.color - e.vA.color) * t);
        along[x.first].push_back({x.tFirst, points.size() - 1});
        along[x.second].push_back({x.tSecond, points.size() - 1});
        if (seam) {
            for (auto [g, tg] : {std::pair{x.first, x.tFirst}, std::pair{x.second, x.tSecond}}) {
                bool owned = false;
                const Edge& edge = edgeOf(g, owned);
                if (owned) {
                    seam->splits.push_back({edge.vA.id, edge.vB.id, static_cast<float>(tg), points.back()});
                }
            }
        }
    }
    if (seam) {
        seam->crossings = static_cast<int>(crossings.size());
    }

    // Each crossing point once per segment through it, numbered after the outline's points:
    // segment g's points are g itself and then those.
    std::vector<std::vector<size_t>> pointsOf(segments.size());
    const size_t outlinePoints = mapped.size();
    for (size_t g = 0; g < segments.size(); ++g) {
        pointsOf[g].push_back(g);
        std::stable_sort(along[g].begin(), along[g].end(),
                         [](const OnSegment& a, const OnSegment& b) { return a.t < b.t; });
        for (const OnSegment& s : along[g]) {
            const glm::vec3& p = points[s.point];
            const int32_t id = maxVertexId + 1 + static_cast<int32_t>(mapped.size() - outlinePoints);
            mapped.push_back({Vertex(id, p, glm::vec2(0.0f), glm::vec3(0.0f), colors[s.point]),
                              glm::vec2(glm::dot(u, p), glm::dot(v, p))});
            pointsOf[g].push_back(mapped.size() - 1);
        }
    }
    maxVertexId += static_cast<int32_t>(mapped.size() - outlinePoints);

    // Each contour as rings that run the way the cap's border must: a chain that met itself at
    // a saddle point turns there, so it is split where its segments' direction changes.
    std::vector<std::vector<TessVertex>> rings;
    auto point = [&mapped](size_t m) { return TessVertex{glm::vec3(mapped[m].position, 0.0f), static_cast<int>(m)}; };
    for (size_t c = 0; c < contours.size(); ++c) {
        const size_t n = contours[c].size();
        const size_t base = first[c];
        size_t start = 0;
        while (start < n && signs[base + start] == signs[base + (start + n - 1) % n]) {
            ++start;
        }
        if (start == n) {
            start = 0;
        }
        for (size_t done = 0; done < n;) {
            const int sign = signs[base + (start + done) % n];
            std::vector<TessVertex> ring;
            size_t last = 0;
            while (done < n && signs[base + (start + done) % n] == sign) {
                last = base + (start + done) % n;
                for (size_t m : pointsOf[last]) {
                    ring.push_back(point(m));
                }
                ++done;
            }
            const size_t end = base + ((last - base) + 1) % n;
            if (done < n || ring.front().Data != static_cast<int>(end)) {
                if (mapped[end].position != glm::vec2(ring.front().Position)) {
                    ring.push_back(point(end));
                }
            }
            if (sign < 0) {
                std::reverse(ring.begin(), ring.end());
            }
            rings.push_back(std::move(ring));
        }
    }
    glm::vec2 low(FLOAT_MAX);
    glm::vec2 high(-FLOAT_MAX);
    for (const CapBuilder::Mapped2D& m : mapped) {
        low = glm::min(low, m.position);
        high = glm::max(high, m.position);
    }
    const glm::vec2 margin = glm::max(high - low, glm::vec2(1.0f));
    low -= margin;
    high += margin;
    // A box round everything winds -1 (clockwise) or +1 round every point of the outline.
    const std::vector<TessVertex> clockwise = {{glm::vec3(low.x, low.y, 0.0f)},
                                               {glm::vec3(low.x, high.y, 0.0f)},
                                               {glm::vec3(high.x, high.y, 0.0f)},
                                               {glm::vec3(high.x, low.y, 0.0f)}};
    const std::vector<TessVertex> counterClockwise(clockwise.rbegin(), clockwise.rend());

    auto combine = [&mapped](const glm::vec3& position, const std::array<int, 4>& data, const std::array<float, 4>&) {
        return NearestSource(mapped, position, data);
    };
    const glm::vec2 d = uvMap.Diff();
    const glm::vec2 mn = uvMap.Min();
    const glm::vec3 capNormal = -normal;
    std::vector<Vertex> capVertices;
    capVertices.reserve(mapped.size());
    for (const CapBuilder::Mapped2D& m : mapped) {
        const glm::vec2 uv = texRegion.Map({(m.position.x - mn.x) / d.x, (m.position.y - mn.y) / d.y});
        capVertices.emplace_back(m.vertex.id, m.vertex.pos, uv, capNormal, m.vertex.color);
    }
    // The layers' areas add up to the outline's winding area (positive layers less negative
    // ones): once they do, no layer is left, and no tessellation is spent finding it empty.
    // Both sums are of the same float points in double precision, so they agree far closer than
    // any sliver of a layer could be thin (slivers where a surface grazes itself are common).
    double windingArea = 0.0;
    double outlineArea = 0.0;
    for (const std::vector<TessVertex>& ring : rings) {
        double area = 0.0;
        for (size_t i = 0; i < ring.size(); ++i) {
            const glm::vec3& p = ring[i].Position;
            const glm::vec3& q = ring[(i + 1) % ring.size()].Position;
            area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        }
        windingArea += area;
        outlineArea += std::fabs(area);
    }
    const double tolerance = 1e-9 * outlineArea;
    double layered = 0.0;
    std::vector<Triangle> made;
    for (int facing : {1, -1}) {
        for (int layer = 1; layer <= CapBuilder::MAX_LAYERS; ++layer) {
            if (facing > 0 ? layer > 1 && std::fabs(layered - windingArea) <= tolerance
                           : layered - windingArea <= tolerance) {
                break;
            }
            Tessellator tess;
            for (const std::vector<TessVertex>& ring : rings) {
                tess.AddContour(ring, ContourOrientation::ORIGINAL);
            }
            for (int k = 1; k < layer; ++k) {
                tess.AddContour(facing > 0 ? clockwise : counterClockwise, ContourOrientation::ORIGINAL);
            }
            try {
                tess.Tessellate(facing > 0 ? WindingRule::POSITIVE : WindingRule::NEGATIVE, ElementType::POLYGONS, 3,
                                combine);
            } catch (const std::exception& e) {
                error = e.what();
                return true;
            }
            const std::vector<int>& elements = tess.Elements();
            const std::vector<TessVertex>& vertices = tess.Vertices();
            size_t before = made.size();
            for (size_t el = 0; el + 2 < elements.size(); el += 3) {
                const glm::vec3& pa = vertices[static_cast<size_t>(elements[el])].Position;
                const glm::vec3& pb = vertices[static_cast<size_t>(elements[el + 1])].Position;
                const glm::vec3& pc = vertices[static_cast<size_t>(elements[el + 2])].Position;
                layered += facing * (static_cast<double>(pb.x - pa.x) * (pc.y - pa.y) -
                                     static_cast<double>(pb.y - pa.y) * (pc.x - pa.x));
                int data[3];
                bool invented = false;
                for (int k = 0; k < 3; ++k) {
                    data[k] = vertices[static_cast<size_t>(elements[el + static_cast<size_t>(k)])].Data;
                    invented = invented || data[k] == TessVertex::NO_DATA;
                }
                if (invented) continue;
                const Vertex& a = capVertices[static_cast<size_t>(data[0])];
                const Vertex& b = capVertices[static_cast<size_t>(data[1])];
                const Vertex& c = capVertices[static_cast<size_t>(data[2])];
                if (a.pos == b.pos || b.pos == c.pos || a.pos == c.pos) continue;
                // A vertex keeps -normal in every layer: one id, one set of attributes.
                Triangle t = facing > 0 ? Triangle(a, b, c) : Triangle(a, c, b);
                t.CalculateSignedVolume();
                made.push_back(t);
            }
            if (made.size() == before) break;
        }
    }
    triangles.insert(triangles.end(), made.begin(), made.end());
    return true;
}

// The cap of an outline that neither crosses nor touches itself, by the sweep; false when the
// outline is not such (or the sweep cannot vouch for it), with `crossed` when it crosses itself.
bool SweptCap(const std::vector<CapBuilder::Mapped2D>& mapped, const std::vector<size_t>& sizes,
              std::vector<int>& corners, bool& crossed) {
    std::vector<glm::vec2> points;
    points.reserve(mapped.size());
    std::vector<OutlineCrossings::Segment> segments;
    segments.reserve(mapped.size());
    for (size_t c = 0, base = 0; c < sizes.size(); base += sizes[c], ++c) {
        for (size_t i = 0; i < sizes[c]; ++i) {
            // Turned a quarter so that the sweep runs along the first axis, as the general
            // tessellator's does: pieces then reach across the height, where the rows cut.
            const glm::vec2& q = mapped[base + i].position;
            points.push_back({q.y, -q.x});
            segments.push_back({mapped[base + i].position, mapped[base + (i + 1) % sizes[c]].position});
        }
    }
    crossed = !OutlineCrossings::Find(segments).empty();
    return !crossed && SweepTriangulator::Triangulate(points, sizes, corners);
}

// The cap by the general tessellator under the even-odd rule: corners as outline point indices
// (NO_DATA where it invented a point), with their positions; `crossed` when it found the outline
// crossing itself. False, with `error`, when it fails.
bool Tessellate(const std::vector<CapBuilder::Mapped2D>& mapped, const std::vector<size_t>& sizes,
                std::vector<int>& corners, std::vector<glm::vec2>& positions, bool& crossed, std::string& error) {
    Tessellator tess;
    std::vector<TessVertex> contourVertices;
    for (size_t c = 0, base = 0; c < sizes.size(); base += sizes[c], ++c) {
        contourVertices.clear();
        for (size_t i = 0; i < sizes[c]; ++i) {
            contourVertices.push_back({glm::vec3(mapped[base + i].position, 0.0f), static_cast<int>(base + i)});
        }
        tess.AddContour(contourVertices, ContourOrientation::CLOCKWISE);
    }
    // The tessellator merges outline points that coincide (an outline through one vertex twice,
    // where the plane meets a saddle) and splits edges where they cross. A merged point must be
    // one of the outline's own, or the cap's border gains a point the side's seam lacks (or loses
    // the triangles around it): it takes the nearest of its source points. A crossing sends the
    // cap down the winding path.
    auto combine = [&mapped, &crossed](const glm::vec3& position, const std::array<int, 4>& data,
                                       const std::array<float, 4>&) {
        crossed = crossed || IsCrossing(data);
        return NearestSource(mapped, position, data);
    };
    try {
        tess.Tessellate(WindingRule::EVEN_ODD, ElementType::POLYGONS, 3, combine);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    const std::vector<int>& elements = tess.Elements();
    const std::vector<TessVertex>& vertices = tess.Vertices();
    corners.resize(elements.size() / 3 * 3);
    positions.resize(corners.size());
    for (size_t k = 0; k < corners.size(); ++k) {
        const TessVertex& t = vertices[static_cast<size_t>(elements[k])];
        corners[k] = t.Data;
        positions[k] = glm::vec2(t.Position);
    }
    return true;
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
                          const glm::vec3& normal, const TextureRegion& texRegion, UVMap& uvMap, std::string& error,
                          Seam* seam) {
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
    std::vector<size_t> contourSizes;
    for (const std::vector<Edge>& contour : contours) {
        for (size_t i = 0; i < contour.size(); ++i) {
            const Vertex& a = contour[i].vA;
            glm::vec2 p(glm::dot(u, a.pos), glm::dot(v, a.pos));
            Vertex data(maxVertexId + 1 + static_cast<int32_t>(i), a.pos, a.uv, a.normal, a.color);
            mapped.push_back({data, p});
            uvMap.minLocal = glm::min(uvMap.minLocal, p);
            uvMap.maxLocal = glm::max(uvMap.maxLocal, p);
        }
        maxVertexId += static_cast<int32_t>(contour.size());
        contourSizes.push_back(contour.size());
    }
    // Three outline point indices per triangle (NO_DATA for a point the tessellator invented),
    // with the positions the triangles were made of.
    std::vector<int> corners;
    std::vector<glm::vec2> cornerPositions;
    // A crossing outline goes down the winding path, which has no use for an even-odd cap.
    bool crossed = false;
    bool covered = SweptCap(mapped, contourSizes, corners, crossed);
    if (!covered && !crossed) {
        if (!Tessellate(mapped, contourSizes, corners, cornerPositions, crossed, error)) {
            return firstId;
        }
        covered = true;
    }
    auto cornerAt = [&](size_t k) {
        return cornerPositions.empty() ? mapped[static_cast<size_t>(corners[k])].position : cornerPositions[k];
    };
    // Even-odd covers what the winding covers only where the outline winds round no region
    // twice, nor the wrong way: else the area it covers differs from the winding's.
    bool known = false;
    const std::vector<int> signs = SegmentSigns(contours, mapped, known);
    bool nested = false;
    if (!crossed && known && contours.size() > 1) {
        double windingArea = 0.0;
        double outlineArea = 0.0;
        for (size_t c = 0, base = 0; c < contours.size(); base += contours[c].size(), ++c) {
            const size_t n = contours[c].size();
            for (size_t i = 0; i < n; ++i) {
                const glm::vec2& p = mapped[base + i].position;
                const glm::vec2& q = mapped[base + (i + 1) % n].position;
                const double cross = static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
                windingArea += signs[base + i] * cross;
            }
            outlineArea += std::fabs(SignedArea(mapped, base, n));
        }
        double coveredArea = 0.0;
        for (size_t e = 0; e + 2 < corners.size(); e += 3) {
            const glm::vec2 a = cornerAt(e);
            const glm::vec2 b = cornerAt(e + 1);
            const glm::vec2 c = cornerAt(e + 2);
            const glm::dvec2 ab = glm::dvec2(b) - glm::dvec2(a);
            const glm::dvec2 ac = glm::dvec2(c) - glm::dvec2(a);
            coveredArea += ab.x * ac.y - ab.y * ac.x;
        }
        // Both sums are near exact in double, so the margin is only for rounding: a region wound
        // round twice can be a speck of the outline (a surface's copy just grazed by the plane).
        nested = std::fabs(windingArea - coveredArea) > 1e-6 * outlineArea;
    }
    if (crossed || nested) {
        std::vector<Triangle> cap;
        int32_t ids = maxVertexId;
        std::string failed;
        if (BuildByWinding(contours, signs, nested, mapped, u, v, ids, cap, normal, texRegion, uvMap, seam, failed)) {
            if (!failed.empty()) {
                error = failed;
                if (seam) {
                    seam->splits.clear();
                }
                return firstId;
            }
            triangles.insert(triangles.end(), cap.begin(), cap.end());
            return ids;
        }
    }
    if (!covered && !Tessellate(mapped, contourSizes, corners, cornerPositions, crossed, error)) {
        return firstId;
    }

    const glm::vec2 d = uvMap.Diff();
    const glm::vec2 mn = uvMap.Min();
    const glm::vec3 capNormal = -normal;
    // Each outline point's cap vertex, made once rather than once per triangle corner.
    std::vector<Vertex> capVertices;
    capVertices.reserve(mapped.size());
    for (const Mapped2D& m : mapped) {
        const glm::vec2 uv = texRegion.Map({(m.position.x - mn.x) / d.x, (m.position.y - mn.y) / d.y});
        capVertices.emplace_back(m.vertex.id, m.vertex.pos, uv, capNormal, m.vertex.color);
    }
    triangles.reserve(triangles.size() + corners.size() / 3);
    for (size_t e = 0; e + 2 < corners.size(); e += 3) {
        int data[3];
        bool invented = false;
        for (int k = 0; k < 3; ++k) {
            data[k] = corners[e + static_cast<size_t>(k)];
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
