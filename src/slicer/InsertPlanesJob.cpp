#include "slicer/InsertPlanesJob.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include <glm/common.hpp>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "platform/jobs/BatchPlan.h"
#include "platform/jobs/JobSystem.h"
#include "slicer/BandCutter.h"
#include "slicer/CutTable.h"
#include "slicer/SortedPrefix.h"

namespace {

// Smaller than the cutting batches: the work per triangle varies a lot here (a long cap
// triangle crossed by every plane costs as much as hundreds of untouched ones).
constexpr size_t BATCH_SIZE = 128;
// Short lists are caps: a few long triangles that most planes cross, each worth a hundred
// ordinary ones, so they go in small batches that spread over the workers.
constexpr size_t SMALL_LIST = 512;
constexpr size_t SMALL_LIST_BATCH = 8;

bool ShareNormal(std::span<const SlicePlane> planes) {
    for (const SlicePlane& p : planes) {
        if (p.normal != planes[0].normal) {
            return false;
        }
    }
    return true;
}

// What a row of planes tells about a triangle: which of the planes can split some piece of it,
// and which of those cuts a given piece next. Pieces lie inside their triangle, so a plane whose
// tolerance band is clear of the triangle's extent (with a margin for the rounding of new
// vertices) passes every piece through unchanged. Built once per job and only read after.
class PlaneRow {
public:
    explicit PlaneRow(std::span<const SlicePlane> all) : planes(all), sharedNormal(ShareNormal(all)) {
        bool up = true;
        bool down = true;
        for (size_t p = 0; p < planes.size(); ++p) {
            maxAbsDist = std::max(maxAbsDist, std::fabs(planes[p].dist));
            if (p > 0) {
                up = up && planes[p].dist >= planes[p - 1].dist;
                down = down && planes[p].dist <= planes[p - 1].dist;
            }
        }
        order = !std::isfinite(maxAbsDist) ? 0 : (up ? 1 : (down ? -1 : 0));
        if (order != 0) {
            for (const SlicePlane& plane : planes) {
                dists.push_back(plane.dist);
            }
            // Planes per unit of dist, signed like the order; 0 when they all coincide.
            const float span = dists.back() - dists.front();
            inverseStep = dists.size() > 1 && span != 0.0f ? static_cast<float>(dists.size() - 1) / span : 0.0f;
        }
        const glm::vec3& n = planes.empty() ? glm::vec3(0.0f) : planes[0].normal;
        normalL1 = std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z);
    }

    const SlicePlane& operator[](size_t p) const { return planes[p]; }
    // Planes sorted along one normal: the relevant ones of a triangle are one run of indices.
    bool Sorted() const { return order != 0; }

    // The planes that can split some piece of `t`, in order, into `relevant`.
    void FindRelevant(const Triangle& t, std::vector<size_t>& relevant) const {
        relevant.clear();
        // A non-finite coordinate makes a distance non-finite below, which takes every plane,
        // so the order of this reduction cannot matter.
        const float m = MaxAbsCoordinate(t);
        if (sharedNormal) {
            // Planes with one normal differ only in dist: a plane can split a piece only when
            // its dist lies strictly inside the triangle's extent along the normal, shrunk by
            // the band.
            const SlicePlane unit(glm::vec3(0.0f), planes[0].normal);
            const float a = CutTable::Distance(unit, t.posA);
            const float b = CutTable::Distance(unit, t.posB);
            const float c = CutTable::Distance(unit, t.posC);
            const float margin = SharedMargin(m);
            if (!(std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(margin))) {
                AllPlanes(relevant);
                return;
            }
            const float above = std::min({a, b, c}) + CutTable::SIDE_TOLERANCE - margin;
            const float below = std::max({a, b, c}) - CutTable::SIDE_TOLERANCE + margin;
            size_t first = 0;
            size_t last = planes.size();
            if (order != 0) {
                // Sorted dists: the planes inside (above, below) are one run of indices, after
                // the prefix of planes on the far side of the triangle's low end.
                first = order > 0 ? PrefixLength(above, [above](float d) { return d <= above; })
                                  : PrefixLength(below, [below](float d) { return d >= below; });
                last = first;
                while (last < dists.size() && dists[last] > above && dists[last] < below) {
                    ++last;
                }
            }
            for (size_t p = first; p < last; ++p) {
                if (planes[p].dist > above && planes[p].dist < below) {
                    relevant.push_back(p);
                }
            }
            return;
        }
        for (size_t p = 0; p < planes.size(); ++p) {
            const SlicePlane& plane = planes[p];
            const float a = CutTable::Distance(plane, t.posA);
            const float b = CutTable::Distance(plane, t.posB);
            const float c = CutTable::Distance(plane, t.posC);
            const float margin = Margin(m, plane.normal, std::fabs(plane.dist));
            const bool finite = std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(margin);
            if (!finite || (std::max({a, b, c}) > CutTable::SIDE_TOLERANCE - margin &&
                            std::min({a, b, c}) < -CutTable::SIDE_TOLERANCE + margin)) {
                relevant.push_back(p);
            }
        }
    }

    // The first of relevant[from ..] whose plane does not pass the piece (a, b, c) through, with
    // its code in `code`; relevant.size() when every one does. `margin` is PieceMargin of the
    // piece's triangle (NaN: classify against every plane). With it, planes whose band is clear
    // of the piece's extent are passed by without classifying the piece (they pass it through,
    // as FindRelevant argues for whole triangles: the piece lies inside its triangle, whose
    // margin covers it), and the walk stops at the first plane beyond the piece.
    size_t NextCut(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const std::vector<size_t>& relevant,
                   size_t from, float margin, CutTable::Code& code) const {
        size_t r = from;
        if (std::isfinite(margin) && r < relevant.size()) {
            const glm::vec3& n = planes[0].normal;
            const float da = n.x * a.x + n.y * a.y + n.z * a.z;
            const float db = n.x * b.x + n.y * b.y + n.z * b.z;
            const float dc = n.x * c.x + n.y * c.y + n.z * c.z;
            if (std::isfinite(da) && std::isfinite(db) && std::isfinite(dc)) {
                const float above = std::min({da, db, dc}) + CutTable::SIDE_TOLERANCE - margin;
                const float below = std::max({da, db, dc}) - CutTable::SIDE_TOLERANCE + margin;
                for (; r < relevant.size(); ++r) {
                    const float d = dists[relevant[r]];
                    if (order > 0 ? d >= below : d <= above) {
                        return relevant.size();  // this plane and all after it lie beyond the piece
                    }
                    if (!(d > above && d < below)) {
                        continue;
                    }
                    code = CutTable::Classify(a, b, c, planes[relevant[r]]);
                    if (!CutTable::Lookup(code, false).passThrough) {
                        return r;
                    }
                }
                return r;
            }
        }
        for (; r < relevant.size(); ++r) {
            code = CutTable::Classify(a, b, c, planes[relevant[r]]);
            if (!CutTable::Lookup(code, false).passThrough) {
                break;
            }
        }
        return r;
    }

    // Margin for planes of one normal, whose dists are at most maxAbsDist in size.
    float SharedMargin(float maxCoordinate) const { return 1e-4f + 1e-4f * (maxCoordinate * normalL1 + maxAbsDist); }

    // FindRelevant's margin for the triangle whose pieces NextCut walks; NaN where planes are not
    // sorted along one normal.
    float PieceMargin(const Triangle& t) const {
        if (!sharedNormal || order == 0) {
            return std::numeric_limits<float>::quiet_NaN();
        }
        return SharedMargin(MaxAbsCoordinate(t));
    }

    // The margin covers the rounding of vertices made on the triangle's edges (a few ulps of
    // its coordinates and of the plane's dist); it only ever lets a plane in, never out.
    static float Margin(float maxCoordinate, const glm::vec3& normal, float maxDist) {
        const float n1 = std::fabs(normal.x) + std::fabs(normal.y) + std::fabs(normal.z);
        return 1e-4f + 1e-4f * (maxCoordinate * n1 + maxDist);
    }

private:
    template <typename Inside>
    size_t PrefixLength(float value, Inside inside) const {
        return SortedPrefixLength(dists, inverseStep, value, inside);
    }

    // Largest absolute corner coordinate; any non-finite coordinate gives a non-finite distance
    // too, which takes every plane, so what it does to this value does not matter.
    static float MaxAbsCoordinate(const Triangle& t) {
#if defined(__SSE2__)
        static_assert(offsetof(Triangle, uvA) == offsetof(Triangle, posA) + sizeof(glm::vec3) &&
                      offsetof(Triangle, uvB) == offsetof(Triangle, posB) + sizeof(glm::vec3) &&
                      offsetof(Triangle, uvC) == offsetof(Triangle, posC) + sizeof(glm::vec3));
        // Four floats from each position (the fourth is its uv.x): the mask drops the sign bits
        // and the fourth lane.
        const __m128 mask = _mm_castsi128_ps(_mm_setr_epi32(0x7fffffff, 0x7fffffff, 0x7fffffff, 0));
        const __m128 a = _mm_and_ps(_mm_loadu_ps(&t.posA.x), mask);
        const __m128 b = _mm_and_ps(_mm_loadu_ps(&t.posB.x), mask);
        const __m128 c = _mm_and_ps(_mm_loadu_ps(&t.posC.x), mask);
        __m128 v = _mm_max_ps(_mm_max_ps(a, b), c);
        v = _mm_max_ps(v, _mm_movehl_ps(v, v));
        v = _mm_max_ss(v, _mm_shuffle_ps(v, v, 1));
        return _mm_cvtss_f32(v);
#else
        const glm::vec3 extent = glm::max(glm::max(glm::abs(t.posA), glm::abs(t.posB)), glm::abs(t.posC));
        return std::max(std::max(extent.x, extent.y), extent.z);
#endif
    }

    void AllPlanes(std::vector<size_t>& relevant) const {
        for (size_t p = 0; p < planes.size(); ++p) {
            relevant.push_back(p);
        }
    }

    std::span<const SlicePlane> planes;
    bool sharedNormal;
    float maxAbsDist = 0.0f;
    int order = 0;             // +1 dists ascending, -1 descending, 0 neither
    std::vector<float> dists;  // the planes' dists when sorted
    float inverseStep = 0.0f;
    float normalL1 = 0.0f;  // |x| + |y| + |z| of the first plane's normal
};

// Takes triangles through a row of planes, visiting for each only the planes that can split
// it. Lives for one batch; its buffers are reused from triangle to triangle.
class Expander {
public:
    Expander(const PlaneRow& planes, size_t planeCount, int32_t data) : row(planes), vertexData(data) {
        relevant.reserve(planeCount);
    }

    // Counts the pieces of `t` and the ids each plane hands out for it (added to ids[p]).
    // `range` (two slots) keeps what Write needs to skip the plane search again.
    size_t Count(const Triangle& t, int32_t* ids, uint32_t* range) {
        row.FindRelevant(t, relevant);
        range[0] = relevant.empty() ? 0 : static_cast<uint32_t>(relevant.front());
        range[1] = relevant.empty() ? 0 : static_cast<uint32_t>(relevant.back() + 1);
        if (relevant.empty()) {
            return 1;
        }
        if (relevant.size() == 1) {
            const CutTable::Entry& e = CutTable::Lookup(CutTable::Classify(t, row[relevant[0]]), false);
            ids[relevant[0]] += e.newVertices;
            return e.triangles;
        }
        return CountPieces(t, ids);
    }

    // Writes the pieces of `t` at `out` (advancing it); lastIds[p] is advanced by the ids
    // plane p hands out.
    void Write(const Triangle& t, int32_t* lastIds, Triangle*& out, const uint32_t* range) {
        if (row.Sorted()) {
            // Sorted planes: the relevant ones are the run Count found.
            relevant.clear();
            for (uint32_t p = range[0]; p < range[1]; ++p) {
                relevant.push_back(p);
            }
        } else {
            row.FindRelevant(t, relevant);
        }
        if (relevant.empty()) {
            *out++ = t;
            return;
        }
        if (relevant.size() == 1) {
            const size_t p = relevant[0];
            CutTable::Code code = CutTable::Classify(t, row[p]);
            if (CutTable::Lookup(code, false).passThrough) {
                *out++ = t;
                return;
            }
            Edge* noEdges = nullptr;
            CutTable::Cut(t, row[p], code, vertexData, false, lastIds[p], out, noEdges);
            return;
        }
        Split(t, lastIds, vertexData, [&out](const Triangle& piece) { *out++ = piece; });
    }

private:
    struct Pending {
        Triangle piece;
        size_t nextPlane;  // index into `relevant`
    };
    struct PendingCorners {
        glm::vec3 corners[3];
        size_t nextPlane;
    };

    // Split's walk on corner positions alone: new points are placed before any attribute is
    // interpolated (CutTable::CutPositions), so the pieces and the planes that cut them are
    // those Split finds, at a fraction of the cost. The visiting order does not matter for
    // counts.
    size_t CountPieces(const Triangle& t, int32_t* ids) {
        const float margin = row.PieceMargin(t);
        cornerStack.clear();
        cornerStack.push_back({{t.posA, t.posB, t.posC}, 0});
        size_t n = 0;
        glm::vec3 pieces[9];
        while (!cornerStack.empty()) {
            const PendingCorners top = cornerStack.back();
            cornerStack.pop_back();
            CutTable::Code code = 0;
            const size_t r =
                row.NextCut(top.corners[0], top.corners[1], top.corners[2], relevant, top.nextPlane, margin, code);
            if (r == relevant.size()) {
                ++n;
                continue;
            }
            const size_t p = relevant[r];
            ids[p] += CutTable::Lookup(code, false).newVertices;
            const size_t count = CutTable::CutPositions(top.corners, row[p], code, pieces);
            for (size_t k = 0; k < count; ++k) {
                cornerStack.push_back({{pieces[3 * k], pieces[3 * k + 1], pieces[3 * k + 2]}, r + 1});
            }
        }
        return n;
    }

    // Depth first over the tree of pieces, children left to right: the leaves come out in the
    // order plane-after-plane cutting leaves them, and each plane meets the pieces it cuts in
    // that order too, so its ids go to the same vertices. A piece is only carried past the
    // planes that pass it through; nothing is copied per plane.
    template <typename Emit>
    void Split(const Triangle& t, int32_t* lastIds, int32_t channels, Emit&& emit) {
        const float margin = row.PieceMargin(t);
        stack.clear();
        stack.push_back({t, 0});
        Triangle pieces[3];
        while (!stack.empty()) {
            Pending top = stack.back();
            stack.pop_back();
            CutTable::Code code = 0;
            const size_t r =
                row.NextCut(top.piece.posA, top.piece.posB, top.piece.posC, relevant, top.nextPlane, margin, code);
            if (r == relevant.size()) {
                emit(top.piece);
                continue;
            }
            const size_t p = relevant[r];
            Triangle* out = pieces;
            Edge* noEdges = nullptr;
            CutTable::Cut(top.piece, row[p], code, channels, false, lastIds[p], out, noEdges);
            for (Triangle* piece = out; piece != pieces;) {
                --piece;
                stack.push_back({*piece, r + 1});
            }
        }
    }

    const PlaneRow& row;
    int32_t vertexData;
    std::vector<size_t> relevant;
    std::vector<Pending> stack;
    std::vector<PendingCorners> cornerStack;
};

}  // namespace

// What the counting pass leaves for the writing pass.
struct InsertPlanesJob::Counted {
    std::vector<BatchPlan::Batch> plan;
    // Parallel planes are cut strip by strip; any other row plane after plane.
    std::optional<BandCutter> bands;
    std::optional<PlaneRow> row;
    // Per batch: its pieces' first index in its record's output, and the first id plane p
    // hands out in it at ids[b * columns + p] (strips: one column, ids in triangle order).
    size_t columns = 0;
    std::vector<size_t> start;
    std::vector<int64_t> ids;
    // Pieces per record.
    std::vector<size_t> pieces;
    // Two slots per input triangle: the run of planes Count found (see Expander::Write).
    NativeList<uint32_t> ranges{Allocator::TEMP_JOB};
    std::vector<size_t> rangeStart;
    int64_t nextId = 0;
};

bool InsertPlanesJob::Count(Counted& c) {
    const size_t planeCount = Planes.size();
    if (planeCount == 0 || Records.empty()) {
        return false;
    }
    if (BandCutter::Applies(Planes)) {
        c.bands.emplace(Planes);
        c.columns = 1;
    } else {
        c.row.emplace(Planes);
        c.columns = planeCount;
    }
    const size_t columns = c.columns;
    // Batch boundaries only split the work: ids and places follow triangle order within each
    // list whatever the batches are.
    c.plan.clear();
    for (size_t l = 0; l < Records.size(); ++l) {
        const size_t size = Records[l].triangles.size();
        const size_t batchSize = size <= SMALL_LIST ? SMALL_LIST_BATCH : BATCH_SIZE;
        for (size_t begin = 0; begin < size; begin += batchSize) {
            c.plan.push_back({l, begin, std::min(begin + batchSize, size)});
        }
    }
    const std::vector<BatchPlan::Batch>& plan = c.plan;

    std::vector<size_t> pieces(plan.size(), 0);
    c.ids.assign(plan.size() * columns, 0);
    if (c.bands) {
        JobSystem::ParallelFor(plan.size(), 1, [&](size_t first, size_t last) {
            BandCutter::Scratch scratch;
            for (size_t b = first; b < last; ++b) {
                const BatchPlan::Batch& batch = plan[b];
                const std::span<const Triangle> triangles = Records[batch.list].triangles;
                size_t n = 0;
                int64_t ids = 0;
                for (size_t i = batch.begin; i < batch.end; ++i) {
                    const BandCutter::Pieces p = c.bands->Count(triangles[i], scratch);
                    n += p.triangles;
                    ids += p.newVertices;
                }
                pieces[b] = n;
                c.ids[b] = ids;
            }
        });
    } else {
        CountByPlanes(c, pieces);
    }

    // Ids column by column (plane by plane; strips have one column), then list, then batch (the
    // plan's order).
    c.nextId = IndexCounter->Count();
    for (size_t p = 0; p < columns; ++p) {
        for (size_t b = 0; b < plan.size(); ++b) {
            int64_t n = c.ids[b * columns + p];
            c.ids[b * columns + p] = c.nextId;
            c.nextId += n;
        }
    }
    c.pieces.assign(Records.size(), 0);
    c.start.resize(plan.size());
    for (size_t b = 0; b < plan.size(); ++b) {
        c.start[b] = c.pieces[plan[b].list];
        c.pieces[plan[b].list] += pieces[b];
    }
    return true;
}

void InsertPlanesJob::CountByPlanes(Counted& c, std::vector<size_t>& pieces) {
    const size_t planeCount = Planes.size();
    const std::vector<BatchPlan::Batch>& plan = c.plan;
    c.rangeStart.resize(Records.size());
    size_t totalTriangles = 0;
    for (size_t r = 0; r < Records.size(); ++r) {
        c.rangeStart[r] = totalTriangles;
        totalTriangles += Records[r].triangles.size();
    }
    c.ranges.ResizeUninitialized(2 * totalTriangles);
    JobSystem::ParallelFor(plan.size(), 1, [&](size_t first, size_t last) {
        std::vector<int32_t> counts(planeCount);
        for (size_t b = first; b < last; ++b) {
            const BatchPlan::Batch& batch = plan[b];
            const Record& record = Records[batch.list];
            Expander expander(*c.row, planeCount, record.vertexData);
            std::fill(counts.begin(), counts.end(), 0);
            size_t n = 0;
            uint32_t* range = c.ranges.Data() + 2 * c.rangeStart[batch.list];
            for (size_t i = batch.begin; i < batch.end; ++i) {
                n += expander.Count(record.triangles[i], counts.data(), range + 2 * i);
            }
            pieces[b] = n;
            std::copy(counts.begin(), counts.end(), c.ids.begin() + static_cast<ptrdiff_t>(b * planeCount));
        }
    });
}

template <typename Body>
void InsertPlanesJob::Write(const Counted& c, Body&& body) {
    const size_t planeCount = Planes.size();
    if (c.bands) {
        JobSystem::ParallelFor(c.plan.size(), 1, [&](size_t first, size_t last) {
            BandCutter::Scratch scratch;
            for (size_t b = first; b < last; ++b) {
                const BatchPlan::Batch& batch = c.plan[b];
                const Record& record = Records[batch.list];
                int32_t lastId = static_cast<int32_t>(c.ids[b]);
                body(b, [&](Triangle*& out) {
                    for (size_t i = batch.begin; i < batch.end; ++i) {
                        c.bands->Cut(record.triangles[i], record.vertexData, lastId, out, scratch);
                    }
                });
            }
        });
        return;
    }
    JobSystem::ParallelFor(c.plan.size(), 1, [&](size_t first, size_t last) {
        std::vector<int32_t> lastIds(planeCount);
        for (size_t b = first; b < last; ++b) {
            const BatchPlan::Batch& batch = c.plan[b];
            const Record& record = Records[batch.list];
            Expander expander(*c.row, planeCount, record.vertexData);
            for (size_t p = 0; p < planeCount; ++p) {
                lastIds[p] = static_cast<int32_t>(c.ids[b * planeCount + p]);
            }
            const uint32_t* range = c.ranges.Data() + 2 * c.rangeStart[batch.list];
            body(b, [&](Triangle*& out) {
                for (size_t i = batch.begin; i < batch.end; ++i) {
                    expander.Write(record.triangles[i], lastIds.data(), out, range + 2 * i);
                }
            });
        }
    });
}

void InsertPlanesJob::Run() {
    Counted c;
    if (!Count(c)) {
        return;
    }
    std::vector<size_t> base(Records.size());
    for (size_t r = 0; r < Records.size(); ++r) {
        assert((Records[r].triangles.empty() || Records[r].result->Data() != Records[r].triangles.data()) &&
               "a record's result aliases its triangles");
        base[r] = Records[r].result->Length();
        Records[r].result->ResizeUninitialized(base[r] + c.pieces[r]);
    }
    Write(c, [&](size_t b, auto&& writeBatch) {
        const size_t list = c.plan[b].list;
        Triangle* out = Records[list].result->Data() + base[list] + c.start[b];
        writeBatch(out);
    });
    IndexCounter->SetCount(static_cast<int32_t>(c.nextId));
}

std::vector<Bounds> InsertPlanesJob::RunIntoMesh(const MeshPreparer& prepare) {
    Counted c;
    if (!Count(c)) {
        return {};
    }
    const std::vector<BuildMeshJob> jobs = prepare(static_cast<int32_t>(c.nextId), c.pieces);
    std::vector<Bounds> partial(c.plan.size());
    Write(c, [&](size_t b, auto&& writeBatch) {
        // The batch's pieces stay in this thread's cache between being cut and being written.
        thread_local NativeList<Triangle> buffer(Allocator::PERSISTENT);
        const size_t list = c.plan[b].list;
        const size_t count = b + 1 < c.plan.size() && c.plan[b + 1].list == list ? c.start[b + 1] - c.start[b]
                                                                                 : c.pieces[list] - c.start[b];
        buffer.ResizeUninitialized(count);
        Triangle* out = buffer.Data();
        writeBatch(out);
        const BuildMeshJob& job = jobs[list];
        Bounds bounds;
        job.WriteRange(c.start[b], buffer.Data(), count, bounds);
        partial[b] = bounds;
    });
    IndexCounter->SetCount(static_cast<int32_t>(c.nextId));
    std::vector<Bounds> result(Records.size());
    for (size_t b = 0; b < c.plan.size(); ++b) {
        BuildMeshJob::Merge(result[c.plan[b].list], partial[b]);
    }
    return result;
}
