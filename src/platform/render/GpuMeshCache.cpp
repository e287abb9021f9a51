#include "platform/render/GpuMeshCache.h"

#include "platform/render/GlContext.h"
#include "platform/render/Mesh.h"

#include <epoxy/gl.h>

GpuMeshCache::~GpuMeshCache() { Clear(); }

std::vector<std::uintptr_t> GpuMeshCache::Signature(const Mesh& m) {
    auto addr = [](const auto& v) { return reinterpret_cast<std::uintptr_t>(v.data()); };
    std::vector<std::uintptr_t> s = {addr(m.GetVertices()), m.GetVertices().size(), addr(m.GetNormals()), m.GetNormals().size(),
                                     addr(m.GetUV()),       m.GetUV().size(),       addr(m.GetColors()),  m.GetColors().size(),
                                     static_cast<std::uintptr_t>(m.GetIndexFormat())};
    for (int i = 0; i < m.SubMeshCount(); ++i) {
        s.push_back(addr(m.GetIndices(i)));
        s.push_back(m.GetIndices(i).size());
    }
    return s;
}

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
    bool sameObject = !e.mesh.expired() && e.mesh.lock() == mesh;
    auto sig = Signature(*mesh);
    if (sameObject && e.signature == sig && e.generation == GlContext::Generation() && e.gpu.vao) return &e.gpu;
    Free(e);
    e.mesh = mesh;
    e.signature = std::move(sig);
    e.generation = GlContext::Generation();
    Upload(*mesh, e.gpu);
    ++uploads;
    return &e.gpu;
}

void GpuMeshCache::Upload(const Mesh& m, GpuMesh& g) {
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(5, g.buffers);
    size_t n = m.VertexCount();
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

    // 16-bit indices when the mesh promises them and every index fits.
    bool wide = m.GetIndexFormat() == IndexFormat::UINT32 || n > 65536;
    size_t total = 0;
    for (int i = 0; i < m.SubMeshCount(); ++i) total += m.GetIndices(i).size();
    std::vector<std::uint32_t> all32;
    std::vector<std::uint16_t> all16;
    if (wide) all32.reserve(total); else all16.reserve(total);
    g.submeshes.clear();
    g.indices32 = wide;
    for (int i = 0; i < m.SubMeshCount(); ++i) {
        const auto& idx = m.GetIndices(i);
        GpuMesh::Range r;
        r.offsetBytes = (wide ? all32.size() * 4 : all16.size() * 2);
        int kept = 0;
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            if (idx[t] >= n || idx[t + 1] >= n || idx[t + 2] >= n) continue;  // never let GL read past the buffers
            for (int c = 0; c < 3; ++c) {
                if (wide) all32.push_back(idx[t + c]); else all16.push_back(static_cast<std::uint16_t>(idx[t + c]));
            }
            kept += 3;
        }
        r.count = kept;
        g.submeshes.push_back(r);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.buffers[4]);
    if (wide) glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all32.size() * 4), all32.data(), GL_STATIC_DRAW);
    else glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all16.size() * 2), all16.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}
