#include "slicer/BuildMeshJob.h"

#include <atomic>
#include <cassert>
#include <vector>

#include "platform/jobs/BatchPlan.h"
#include "platform/jobs/JobSystem.h"

namespace {

// Relaxed atomic stores compile to plain moves; they make the identical writes of several
// threads to one vertex slot well-defined.
inline void Store(float& slot, float value)
{
    std::atomic_ref<float>(slot).store(value, std::memory_order_relaxed);
}

inline void Store(glm::vec2& slot, const glm::vec2& v)
{
    Store(slot.x, v.x);
    Store(slot.y, v.y);
}

inline void Store(glm::vec3& slot, const glm::vec3& v)
{
    Store(slot.x, v.x);
    Store(slot.y, v.y);
    Store(slot.z, v.z);
}

inline void Store(glm::vec4& slot, const glm::vec4& v)
{
    Store(slot.x, v.x);
    Store(slot.y, v.y);
    Store(slot.z, v.z);
    Store(slot.w, v.w);
}

} // namespace

template <bool UV, bool NORMAL, bool COLOR>
inline void BuildMeshJob::Corner(size_t at, int32_t id, const glm::vec3& pos, const glm::vec2& uv,
    const glm::vec3& normal, const glm::vec4& color) const
{
    const bool valid = id >= 0 && static_cast<size_t>(id) < vertexCount;
    assert(valid && "triangle corner id outside the vertex arrays");
    if (!valid) {
        ResultIndices[at] = 0;
        return;
    }
    const size_t slot = static_cast<size_t>(id);
    ResultIndices[at] = static_cast<uint32_t>(id);
    Store(ResultVertices[slot], pos + offsetPivot);
    if constexpr (UV) {
        Store(ResultUv[slot], uv);
    }
    if constexpr (NORMAL) {
        Store(ResultNormals[slot], normal);
    }
    if constexpr (COLOR) {
        Store(ResultColors[slot], color);
    }
}

template <bool UV, bool NORMAL, bool COLOR>
inline void BuildMeshJob::Corners(size_t index, const Triangle& t) const
{
    Corner<UV, NORMAL, COLOR>(3 * index, t.idA, t.posA, t.uvA, t.normalA, t.colorA);
    Corner<UV, NORMAL, COLOR>(3 * index + 1, t.idB, t.posB, t.uvB, t.normalB, t.colorB);
    Corner<UV, NORMAL, COLOR>(3 * index + 2, t.idC, t.posC, t.uvC, t.normalC, t.colorC);
}

void BuildMeshJob::Merge(Bounds& into, const Bounds& later)
{
    for (int axis = 0; axis < 3; ++axis) {
        into.min[axis] = later.min[axis] < into.min[axis] ? later.min[axis] : into.min[axis];
        into.max[axis] = later.max[axis] > into.max[axis] ? later.max[axis] : into.max[axis];
    }
}

void BuildMeshJob::Write(size_t index, const Triangle& t) const
{
    // One straight-line writer per channel set: the flags are tested once per triangle
    // instead of once per corner and channel.
    switch ((hasUV ? 1 : 0) | (hasNormal ? 2 : 0) | (hasColor ? 4 : 0)) {
    case 0: Corners<false, false, false>(index, t); break;
    case 1: Corners<true, false, false>(index, t); break;
    case 2: Corners<false, true, false>(index, t); break;
    case 3: Corners<true, true, false>(index, t); break;
    case 4: Corners<false, false, true>(index, t); break;
    case 5: Corners<true, false, true>(index, t); break;
    case 6: Corners<false, true, true>(index, t); break;
    default: Corners<true, true, true>(index, t); break;
    }
}

Bounds BuildMeshJob::Run(bool parallel) const
{
    return RunAll({ this, 1 }, parallel)[0];
}

std::vector<Bounds> BuildMeshJob::RunAll(std::span<const BuildMeshJob> jobs, bool parallel)
{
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
            for (size_t i = batch.begin; i < batch.end; ++i) {
                const Triangle& t = job.Triangles[i];
                job.Write(i, t);
                Encapsulate(bounds, t, job.offsetPivot);
            }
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
