#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class Mesh;

// GL buffers of the meshes being drawn, keyed by mesh identity. A mesh is uploaded again only
// when its content changed: Mesh's setters replace whole arrays, so the array addresses and
// sizes taken together identify a state of the mesh. Entries of meshes that no longer exist are
// dropped by Sweep.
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
        std::vector<std::uintptr_t> signature;
        GpuMesh gpu;
        unsigned generation = 0;
    };
    static std::vector<std::uintptr_t> Signature(const Mesh& mesh);
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    void Free(Entry& e);

    std::map<const Mesh*, Entry> entries;
    std::uint64_t uploads = 0;
};
