/*
 * Turns meshes into GL vertex arrays on demand. Get finds the entry by the mesh's address and
 * either returns it as it is, refills its buffers or starts over; Upload does the GL work of the
 * last two. The weak pointer in each entry confirms that the address still means the same mesh.
 * Sweep, run by RenderPipeline::RenderAll before its cameras draw, and Clear both release GL
 * objects through Free.
 */
#include "platform/render/GpuMeshCache.h"

#include "platform/render/GlContext.h"
#include "platform/render/Mesh.h"

#include <epoxy/gl.h>

#include <algorithm>

GpuMeshCache::~GpuMeshCache() {
    Clear();
}

// Names are deleted only under the context that made them. In a newer context the same numbers may
// belong to other objects, so stale ones are just forgotten.
void GpuMeshCache::Free(Entry& e) {
    if (e.gpu.vao && GlContext::IsCurrent() && e.generation == GlContext::Generation()) {
        glDeleteVertexArrays(1, &e.gpu.vao);
        glDeleteBuffers(5, e.gpu.buffers);
    }
    e.gpu = GpuMesh{};
}

void GpuMeshCache::Clear() {
    for (auto& [k, e] : entries) Free(e);
    entries.clear();
}

void GpuMeshCache::Sweep() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

const GpuMeshCache::GpuMesh* GpuMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->VertexCount() == 0 || !GlContext::IsCurrent()) return nullptr;
    Entry& e = entries[mesh.get()];
    // A new mesh can land at the address of a destroyed one before Sweep has run. The old weak
    // pointer has expired by then, so the entry is rebuilt even if everything else looks alike. A
    // freshly inserted entry fails this test too.
    bool sameObject = !e.mesh.expired() && e.mesh.lock() == mesh;
    if (sameObject && e.version == mesh->Version() && e.generation == GlContext::Generation() && e.gpu.vao)
        return &e.gpu;
    if (sameObject && e.generation == GlContext::Generation() && e.gpu.vao) {
        // A changed mesh goes into the buffers it has: meshes rebuilt every frame (particles,
        // trails) then make no new GL objects each frame.
        e.version = mesh->Version();
        Upload(*mesh, e.gpu);
        ++uploads;
        return &e.gpu;
    }
    Free(e);
    e.mesh = mesh;
    e.version = mesh->Version();
    e.generation = GlContext::Generation();
    Upload(*mesh, e.gpu);
    ++uploads;
    return &e.gpu;
}

void GpuMeshCache::Upload(const Mesh& m, GpuMesh& g) {
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(5, g.buffers);
    }
    glBindVertexArray(g.vao);
    size_t n = m.VertexCount();
    // A channel is used when it has exactly one element per vertex. With 4 vertices and 3 normals,
    // attribute 1 is switched off and the draw reads the constant that the pipeline sets before
    // drawing.
    auto channel = [&](int slot, const void* data, size_t count, size_t elemBytes, int comps) {
        if (count != n) {
            glDisableVertexAttribArray(slot);
            return;
        }
        glBindBuffer(GL_ARRAY_BUFFER, g.buffers[slot]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * elemBytes), data, GL_STATIC_DRAW);
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, comps, GL_FLOAT, GL_FALSE, 0, nullptr);
    };
    channel(0, m.GetVertices().data(), m.GetVertices().size(), sizeof(float) * 3, 3);
    channel(1, m.GetNormals().data(), m.GetNormals().size(), sizeof(float) * 3, 3);
    channel(2, m.GetUV().data(), m.GetUV().size(), sizeof(float) * 2, 2);
    channel(3, m.GetColors().data(), m.GetColors().size(), sizeof(float) * 4, 4);

    // 16-bit indices when the mesh promises them and every index fits. Submeshes go one after
    // the other into one buffer; a 32-bit list whose indices are all in range is sent as it is.
    bool wide = m.GetIndexFormat() == IndexFormat::UINT32 || n > 65536;
    // An upper bound on the indices sent: a trailing partial triangle is cut, so 8 indices count
    // as 6. Triangles dropped below leave the buffer's end unused.
    size_t total = 0;
    for (int i = 0; i < m.SubMeshCount(); ++i) total += m.GetIndices(i).size() / 3 * 3;
    const size_t elem = wide ? 4 : 2;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.buffers[4]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * elem), nullptr, GL_STATIC_DRAW);
    g.submeshes.clear();
    g.indices32 = wide;
    std::vector<std::uint32_t> kept32;
    std::vector<std::uint16_t> kept16;
    size_t offset = 0;
    for (int i = 0; i < m.SubMeshCount(); ++i) {
        const auto& idx = m.GetIndices(i);
        const size_t whole = idx.size() / 3 * 3;
        std::uint32_t top = 0;
        // The highest index decides the path: a list that is in range is sent whole, while one bad
        // index means filtering triangle by triangle.
        for (size_t t = 0; t < whole; ++t) top = std::max(top, idx[t]);
        const void* data = idx.data();
        size_t count = whole;
        if (whole > 0 && top < n && !wide) {
            kept16.assign(idx.begin(),
                          idx.begin() + static_cast<std::ptrdiff_t>(whole));  // each fits: top < n <= 65536
            data = kept16.data();
        } else if (whole > 0 && top >= n) {
            // Never let GL read past the buffers: triangles with an index out of range are dropped.
            kept32.clear();
            kept16.clear();
            for (size_t t = 0; t < whole; t += 3) {
                if (idx[t] >= n || idx[t + 1] >= n || idx[t + 2] >= n) continue;
                for (int c = 0; c < 3; ++c) {
                    if (wide)
                        kept32.push_back(idx[t + c]);
                    else
                        kept16.push_back(static_cast<std::uint16_t>(idx[t + c]));
                }
            }
            data = wide ? static_cast<const void*>(kept32.data()) : static_cast<const void*>(kept16.data());
            count = wide ? kept32.size() : kept16.size();
        }
        GpuMesh::Range r;
        // Offsets follow the indices actually kept: with 2-byte indices and 6 kept in submesh 0,
        // submesh 1 starts at byte 12.
        r.offsetBytes = offset * elem;
        r.count = static_cast<int>(count);
        if (count > 0)
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(offset * elem),
                            static_cast<GLsizeiptr>(count * elem), data);
        offset += count;
        // Pushed for an empty submesh too, so that entry i stays paired with submesh i and
        // material i.
        g.submeshes.push_back(r);
    }
    // The vertex array records its element buffer, so leaving it bound would let a later index
    // buffer bind change it.
    glBindVertexArray(0);
}
