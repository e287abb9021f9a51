#include "slicer/InsertPlanesJob.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/jobs/JobSystem.h"
#include "slicer/CutTable.h"
#include "slicer/CutTrianglesJob2.h"

namespace {

constexpr size_t BATCH_SIZE = CutTrianglesJob2::BATCH_SIZE;

// Per-batch view of the planes; the pieces of one triangle are expanded in two small buffers
// that live as long as the batch.
class Expander {
public:
    Expander(std::span<const SlicePlane> planes, bool sharedNormal, int32_t vertexData)
        : planes(planes), sharedNormal(sharedNormal), vertexData(vertexData)
    {
    }

    // Takes `t` through every plane; lastIds[p] is advanced by the ids plane p hands out.
    // Calls emit(piece) for each final piece, in order.
    template <typename Emit>
    void Expand(const Triangle& t, int32_t* lastIds, Emit&& emit)
    {
        if (!AnyPlaneCrosses(t)) {
            emit(t);
            return;
        }
        current.assign(1, t);
        for (size_t p = 0; p < planes.size(); ++p) {
            next.clear();
            for (const Triangle& piece : current) {
                CutTable::Code code = CutTable::Classify(piece, planes[p]);
                const CutTable::Entry& e = CutTable::Lookup(code, false);
                if (e.passThrough) {
                    next.push_back(piece);
                    continue;
                }
                size_t at = next.size();
                next.resize(at + e.triangles);
                Triangle* out = next.data() + at;
                Edge* noEdges = nullptr;
                CutTable::Cut(piece, planes[p], code, vertexData, false, lastIds[p], out, noEdges);
            }
            current.swap(next);
        }
        for (const Triangle& piece : current) {
            emit(piece);
        }
    }

private:
    // True when some plane has the triangle's corners on both sides of its band; otherwise
    // every plane passes it through unchanged.
    bool AnyPlaneCrosses(const Triangle& t) const
    {
        if (!sharedNormal) {
            for (const SlicePlane& plane : planes) {
                if (!CutTable::Lookup(CutTable::Classify(t, plane), false).passThrough) {
                    return true;
                }
            }
            return false;
        }
        // The planes share one normal, so each corner's dot product is computed once; a
        // distance is that dot minus the plane's dist, bit for bit as CutTable computes it.
        const glm::vec3& n = planes[0].normal;
        float a = glm::dot(n, t.posA);
        float b = glm::dot(n, t.posB);
        float c = glm::dot(n, t.posC);
        if (!(std::isfinite(a) && std::isfinite(b) && std::isfinite(c))) {
            return true; // let the full classification sort out NaN and infinities
        }
        float lo = std::min(a, std::min(b, c));
        float hi = std::max(a, std::max(b, c));
        for (const SlicePlane& plane : planes) {
            if (hi - plane.dist > CutTable::SIDE_TOLERANCE && lo - plane.dist < -CutTable::SIDE_TOLERANCE) {
                return true;
            }
        }
        return false;
    }

    std::span<const SlicePlane> planes;
    bool sharedNormal;
    int32_t vertexData;
    std::vector<Triangle> current;
    std::vector<Triangle> next;
};

bool ShareNormal(std::span<const SlicePlane> planes)
{
    for (const SlicePlane& p : planes) {
        if (p.normal != planes[0].normal) {
            return false;
        }
    }
    return true;
}

} // namespace

void InsertPlanesJob::Run()
{
    const size_t planeCount = Planes.size();
    if (planeCount == 0 || Records.empty()) {
        return;
    }
    const bool shared = ShareNormal(Planes);

    // Per record: batch b's piece offset at pieces[b], and the ids plane p hands out in batch
    // b at ids[b * planeCount + p] (counts in the first pass, first ids after the scan).
    struct Layout {
        std::vector<size_t> pieces;
        std::vector<int64_t> ids;
    };
    std::vector<Layout> layouts(Records.size());

    for (size_t r = 0; r < Records.size(); ++r) {
        const Record& record = Records[r];
        size_t batches = JobSystem::BatchCount(record.triangles.size(), BATCH_SIZE);
        Layout& layout = layouts[r];
        layout.pieces.assign(batches + 1, 0);
        layout.ids.assign(batches * planeCount, 0);
        JobSystem::ParallelFor(record.triangles.size(), BATCH_SIZE, [&](size_t begin, size_t end) {
            size_t b = begin / BATCH_SIZE;
            Expander expander(Planes, shared, record.vertexData);
            std::vector<int32_t> counts(planeCount, 0);
            size_t pieces = 0;
            for (size_t i = begin; i < end; ++i) {
                expander.Expand(record.triangles[i], counts.data(), [&pieces](const Triangle&) { ++pieces; });
            }
            layout.pieces[b + 1] = pieces;
            std::copy(counts.begin(), counts.end(), layout.ids.begin() + static_cast<ptrdiff_t>(b * planeCount));
        });
    }

    // Ids in plane-by-plane order: plane, then list, then batch.
    int64_t next = IndexCounter->Count();
    for (size_t p = 0; p < planeCount; ++p) {
        for (Layout& layout : layouts) {
            for (size_t b = 0; b + 1 < layout.pieces.size(); ++b) {
                int64_t n = layout.ids[b * planeCount + p];
                layout.ids[b * planeCount + p] = next;
                next += n;
            }
        }
    }

    for (size_t r = 0; r < Records.size(); ++r) {
        const Record& record = Records[r];
        Layout& layout = layouts[r];
        for (size_t b = 1; b < layout.pieces.size(); ++b) {
            layout.pieces[b] += layout.pieces[b - 1];
        }
        size_t start = record.result->Length();
        record.result->ResizeUninitialized(start + layout.pieces.back());
        Triangle* out = record.result->Data() + start;
        JobSystem::ParallelFor(record.triangles.size(), BATCH_SIZE, [&](size_t begin, size_t end) {
            size_t b = begin / BATCH_SIZE;
            Expander expander(Planes, shared, record.vertexData);
            std::vector<int32_t> lastIds(planeCount);
            for (size_t p = 0; p < planeCount; ++p) {
                lastIds[p] = static_cast<int32_t>(layout.ids[b * planeCount + p]);
            }
            Triangle* cursor = out + layout.pieces[b];
            for (size_t i = begin; i < end; ++i) {
                expander.Expand(record.triangles[i], lastIds.data(), [&cursor](const Triangle& piece) { *cursor++ = piece; });
            }
        });
    }

    IndexCounter->SetCount(static_cast<int32_t>(next));
}
