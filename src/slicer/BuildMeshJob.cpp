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

inline void BuildMeshJob::Corner(size_t index, int k, int32_t id, const glm::vec3& pos, const glm::vec2& uv,
    const glm::vec3& normal, const glm::vec4& color) const
{
    const bool valid = id >= 0 && static_cast<size_t>(id) < vertexCount;
    assert(valid && "triangle corner id outside the vertex arrays");
    if (!valid) {
        ResultIndices[3 * index + static_cast<size_t>(k)] = 0;
        return;
    }
    const size_t slot = static_cast<size_t>(id);
    ResultIndices[3 * index + static_cast<size_t>(k)] = static_cast<uint32_t>(id);
    Store(ResultVertices[slot], pos + offsetPivot);
    if (hasUV) {
        Store(ResultUv[slot], uv);
    }
    if (hasNormal) {
        Store(ResultNormals[slot], normal);
    }
    if (hasColor) {
        Store(ResultColors[slot], color);
    }
}

void BuildMeshJob::Execute(size_t index) const
{
    const Triangle& t = Triangles[index];
    Corner(index, 0, t.idA, t.posA, t.uvA, t.normalA, t.colorA);
    Corner(index, 1, t.idB, t.posB, t.uvB, t.normalB, t.colorB);
    Corner(index, 2, t.idC, t.posC, t.uvC, t.normalC, t.colorC);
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
                job.Execute(i);
                const Triangle& t = job.Triangles[i];
                bounds.Encapsulate(t.posA + job.offsetPivot);
                bounds.Encapsulate(t.posB + job.offsetPivot);
                bounds.Encapsulate(t.posC + job.offsetPivot);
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
        result[plan[b].list].Encapsulate(partial[b]);
    }
    return result;
}
