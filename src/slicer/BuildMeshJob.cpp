#include "slicer/BuildMeshJob.h"

#include <atomic>
#include <cassert>
#include <vector>

#include "platform/jobs/JobSystem.h"

namespace {

template <int N, typename Vec>
void Store(Vec& slot, const Vec& value)
{
    for (int k = 0; k < N; ++k) {
        std::atomic_ref<float>(slot[k]).store(value[k], std::memory_order_relaxed);
    }
}

} // namespace

void BuildMeshJob::Execute(size_t index) const
{
    const Triangle& t = Triangles[index];
    const int32_t ids[3] = { t.idA, t.idB, t.idC };
    const glm::vec3* pos[3] = { &t.posA, &t.posB, &t.posC };
    const glm::vec2* uv[3] = { &t.uvA, &t.uvB, &t.uvC };
    const glm::vec3* normal[3] = { &t.normalA, &t.normalB, &t.normalC };
    const glm::vec4* color[3] = { &t.colorA, &t.colorB, &t.colorC };
    for (int k = 0; k < 3; ++k) {
        int32_t id = ids[k];
        bool valid = id >= 0 && static_cast<size_t>(id) < vertexCount;
        assert(valid && "triangle corner id outside the vertex arrays");
        if (!valid) {
            ResultIndices[3 * index + static_cast<size_t>(k)] = 0;
            continue;
        }
        size_t slot = static_cast<size_t>(id);
        ResultIndices[3 * index + static_cast<size_t>(k)] = static_cast<uint32_t>(id);
        Store<3>(ResultVertices[slot], *pos[k] + offsetPivot);
        if (hasUV) {
            Store<2>(ResultUv[slot], *uv[k]);
        }
        if (hasNormal) {
            Store<3>(ResultNormals[slot], *normal[k]);
        }
        if (hasColor) {
            Store<4>(ResultColors[slot], *color[k]);
        }
    }
}

Bounds BuildMeshJob::Run(bool parallel) const
{
    size_t batches = JobSystem::BatchCount(Triangles.size(), BATCH_SIZE);
    std::vector<Bounds> partial(batches);
    auto body = [&](size_t begin, size_t end) {
        Bounds b;
        for (size_t i = begin; i < end; ++i) {
            Execute(i);
            const Triangle& t = Triangles[i];
            b.Encapsulate(t.posA + offsetPivot);
            b.Encapsulate(t.posB + offsetPivot);
            b.Encapsulate(t.posC + offsetPivot);
        }
        partial[begin / BATCH_SIZE] = b;
    };
    if (parallel) {
        JobSystem::ParallelFor(Triangles.size(), BATCH_SIZE, body);
    } else {
        for (size_t b = 0; b < batches; ++b) {
            body(b * BATCH_SIZE, std::min(Triangles.size(), (b + 1) * BATCH_SIZE));
        }
    }
    Bounds total;
    for (const Bounds& b : partial) {
        total.Encapsulate(b);
    }
    return total;
}
