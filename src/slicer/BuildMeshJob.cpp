#include "slicer/BuildMeshJob.h"

#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "platform/jobs/BatchPlan.h"
#include "platform/jobs/JobSystem.h"

namespace {

// Relaxed atomic stores compile to plain moves; they make the identical writes of several
// threads to one vertex slot well-defined.
inline void Store(float& slot, float value) {
    std::atomic_ref<float>(slot).store(value, std::memory_order_relaxed);
}

// Two floats as one 64-bit store; the uv and colour arrays hold 8- and 16-byte elements, so
// every element starts 8-byte aligned.
inline void StorePair(float* slot, const float* values) {
    assert(reinterpret_cast<uintptr_t>(slot) % alignof(uint64_t) == 0);
    uint64_t bits;
    std::memcpy(&bits, values, sizeof bits);
    std::atomic_ref<uint64_t>(*reinterpret_cast<uint64_t*>(slot)).store(bits, std::memory_order_relaxed);
}

inline void Store(glm::vec2& slot, const glm::vec2& v) {
    StorePair(&slot.x, &v.x);
}

inline void Store(glm::vec3& slot, const glm::vec3& v) {
    Store(slot.x, v.x);
    Store(slot.y, v.y);
    Store(slot.z, v.z);
}

inline void Store(glm::vec4& slot, const glm::vec4& v) {
    StorePair(&slot.x, &v.x);
    StorePair(&slot.z, &v.z);
}

}  // namespace

namespace {

// Bounds of corner positions moved by the pivot, as Bounds::Encapsulate grows them (min and max
// keep the held value unless the new one compares less or greater), held in registers.
#if defined(__SSE2__)
class PositionBounds {
public:
    PositionBounds(const Bounds& start, const glm::vec3& origin)
        : lo(_mm_setr_ps(start.min.x, start.min.y, start.min.z, 0.0f)),
          hi(_mm_setr_ps(start.max.x, start.max.y, start.max.z, 0.0f)),
          pivot(_mm_setr_ps(origin.x, origin.y, origin.z, 0.0f)) {}
    // Reads the float after `p` too (lane 3, never used): a corner's position is always
    // followed by its texture coordinates inside the triangle.
    static_assert(offsetof(Triangle, uvA) == offsetof(Triangle, posA) + sizeof(glm::vec3) &&
                  offsetof(Triangle, uvB) == offsetof(Triangle, posB) + sizeof(glm::vec3) &&
                  offsetof(Triangle, uvC) == offsetof(Triangle, posC) + sizeof(glm::vec3));
    [[gnu::always_inline]] void Add(const glm::vec3& p) {
        const __m128 moved = _mm_add_ps(_mm_loadu_ps(&p.x), pivot);
        // minps/maxps return the second operand unless the first compares less/greater.
        lo = _mm_min_ps(moved, lo);
        hi = _mm_max_ps(moved, hi);
    }
    void Into(Bounds& bounds) const {
        alignas(16) float l[4];
        alignas(16) float h[4];
        _mm_store_ps(l, lo);
        _mm_store_ps(h, hi);
        bounds.min = glm::vec3(l[0], l[1], l[2]);
        bounds.max = glm::vec3(h[0], h[1], h[2]);
    }

private:
    __m128 lo;
    __m128 hi;
    __m128 pivot;
};
#else
class PositionBounds {
public:
    PositionBounds(const Bounds& start, const glm::vec3& pivot) : box(start), pivot(pivot) {}
    void Add(const glm::vec3& p) { box.Encapsulate(glm::vec3(p.x + pivot.x, p.y + pivot.y, p.z + pivot.z)); }
    void Into(Bounds& bounds) const { bounds = box; }

private:
    Bounds box;
    glm::vec3 pivot;
};
#endif

// The channel pointers of a job copied into locals: the stores through them cannot change them,
// so nothing is reloaded between corners.
template <bool UV, bool NORMAL, bool COLOR>
struct CornerWriter {
    uint32_t* indices;
    glm::vec3* vertices;
    glm::vec2* uv;
    glm::vec3* normals;
    glm::vec4* colors;
    size_t vertexCount;
    glm::vec3 pivot;

    explicit CornerWriter(const BuildMeshJob& job)
        : indices(job.ResultIndices), vertices(job.ResultVertices), uv(job.ResultUv), normals(job.ResultNormals),
          colors(job.ResultColors), vertexCount(job.vertexCount), pivot(job.offsetPivot) {}

    // Writes one corner as index `at`.
    [[gnu::always_inline]] inline void Corner(size_t at, int32_t id, const glm::vec3& p, const glm::vec2& t,
                                              const glm::vec3& n, const glm::vec4& c) const {
        const bool valid = id >= 0 && static_cast<size_t>(id) < vertexCount;
        assert(valid && "triangle corner id outside the vertex arrays");
        if (!valid) {
            indices[at] = 0;
            return;
        }
        const size_t slot = static_cast<size_t>(id);
        indices[at] = static_cast<uint32_t>(id);
        Store(vertices[slot], glm::vec3(p.x + pivot.x, p.y + pivot.y, p.z + pivot.z));
        if constexpr (UV) {
            Store(uv[slot], t);
        }
        if constexpr (NORMAL) {
            Store(normals[slot], n);
        }
        if constexpr (COLOR) {
            Store(colors[slot], c);
        }
    }

    void Triangles(size_t firstIndex, const Triangle* triangles, size_t count, Bounds& bounds) const {
        PositionBounds box(bounds, pivot);
        for (size_t i = 0; i < count; ++i) {
            const Triangle& t = triangles[i];
            const size_t at = 3 * (firstIndex + i);
            box.Add(t.posA);
            box.Add(t.posB);
            box.Add(t.posC);
            Corner(at, t.idA, t.posA, t.uvA, t.normalA, t.colorA);
            Corner(at + 1, t.idB, t.posB, t.uvB, t.normalB, t.colorB);
            Corner(at + 2, t.idC, t.posC, t.uvC, t.normalC, t.colorC);
        }
        box.Into(bounds);
    }
};

template <bool UV, bool NORMAL, bool COLOR>
void WriteWith(const BuildMeshJob& job, size_t firstIndex, const Triangle* triangles, size_t count, Bounds& bounds) {
    CornerWriter<UV, NORMAL, COLOR>(job).Triangles(firstIndex, triangles, count, bounds);
}

}  // namespace

void BuildMeshJob::Merge(Bounds& into, const Bounds& later) {
    for (int axis = 0; axis < 3; ++axis) {
        into.min[axis] = later.min[axis] < into.min[axis] ? later.min[axis] : into.min[axis];
        into.max[axis] = later.max[axis] > into.max[axis] ? later.max[axis] : into.max[axis];
    }
}

void BuildMeshJob::Write(size_t index, const Triangle& t) const {
    Bounds ignored;
    WriteRange(index, &t, 1, ignored);
}

void BuildMeshJob::WriteRange(size_t firstIndex, const Triangle* triangles, size_t count, Bounds& bounds) const {
    // One straight-line writer per channel set: the flags are tested once per run instead of
    // once per corner and channel.
    switch ((hasUV ? 1 : 0) | (hasNormal ? 2 : 0) | (hasColor ? 4 : 0)) {
    case 0:
        WriteWith<false, false, false>(*this, firstIndex, triangles, count, bounds);
        break;
    case 1:
        WriteWith<true, false, false>(*this, firstIndex, triangles, count, bounds);
        break;
    case 2:
        WriteWith<false, true, false>(*this, firstIndex, triangles, count, bounds);
        break;
    case 3:
        WriteWith<true, true, false>(*this, firstIndex, triangles, count, bounds);
        break;
    case 4:
        WriteWith<false, false, true>(*this, firstIndex, triangles, count, bounds);
        break;
    case 5:
        WriteWith<true, false, true>(*this, firstIndex, triangles, count, bounds);
        break;
    case 6:
        WriteWith<false, true, true>(*this, firstIndex, triangles, count, bounds);
        break;
    default:
        WriteWith<true, true, true>(*this, firstIndex, triangles, count, bounds);
        break;
    }
}

Bounds BuildMeshJob::Run(bool parallel) const {
    return RunAll({this, 1}, parallel)[0];
}

std::vector<Bounds> BuildMeshJob::RunAll(std::span<const BuildMeshJob> jobs, bool parallel) {
    std::vector<size_t> sizes;
    for (const BuildMeshJob& job : jobs) {
        sizes.push_back(job.Triangles.size());
    }
    const std::vector<BatchPlan::Batch> plan = BatchPlan::Make(sizes, BATCH_SIZE);
    std::vector<Bounds> partial(plan.size());
    auto body = [&](size_t first, size_t last) {
        for (size_t b = first; b < last; ++b) {
            const BatchPlan::Batch& batch = plan[b];
            const BuildMeshJob& job = jobs[batch.list];
            Bounds bounds;
            job.WriteRange(batch.begin, job.Triangles.data() + batch.begin, batch.end - batch.begin, bounds);
            partial[b] = bounds;
        }
    };
    if (parallel) {
        JobSystem::ParallelFor(plan.size(), 1, body);
    } else {
        body(0, plan.size());
    }
    std::vector<Bounds> result(jobs.size());
    for (size_t b = 0; b < plan.size(); ++b) {
        Merge(result[plan[b].list], partial[b]);
    }
    return result;
}
