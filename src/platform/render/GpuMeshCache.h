#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class Mesh;

// GL buffers of the meshes being drawn, keyed by mesh identity. A mesh is uploaded again only
// when its version moved (any setter of its content), into the buffers it already has. Entries
// of meshes that no longer exist are dropped by Sweep.
class GpuMeshCache {
public:
    struct GpuMesh {
        unsigned vao = 0;
        unsigned buffers[5] = {};  // positions, normals, uv, colours, indices
        struct Range {
            size_t offsetBytes = 0;
            int count = 0;
        };
        std::vector<Range> submeshes;
        bool indices32 = false;
    };

    ~GpuMeshCache();
    // Uploads when needed; null for an empty mesh or without a context.
    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
    void Sweep();
    void Clear();
    size_t Size() const { return entries.size(); }
    // How many uploads have happened; tests read it to see that unchanged meshes are not re-sent.
    std::uint64_t UploadCount() const { return uploads; }

private:
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        std::uint64_t version = 0;
        GpuMesh gpu;
        unsigned generation = 0;
    };
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    void Free(Entry& e);

    std::map<const Mesh*, Entry> entries;
    std::uint64_t uploads = 0;
};
