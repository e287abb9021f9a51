// Feeds arbitrary .gltf texts and .glb bytes to paring-slice's glTF reader: no crash, no read
// outside a buffer, no file read outside the input's folder, and every mesh it accepts is
// sliceable: finite coordinates within the reader's limit, indices inside the vertex arrays,
// whole triangles, attribute arrays as long as the positions, and a finite volume.
// The input's folder holds "buffer.bin" (the seeds' external buffer); a file "secret.bin" in the
// folder above it must never be read: any mesh built from it fails the run.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "GltfMesh.h"
#include "platform/jobs/JobSystem.h"
#include "slicer/SlicerJobs.h"

namespace {

namespace fs = std::filesystem;

// Every float of the secret file: a vertex at (v, v, v) can only have come from it (the seeds'
// buffer holds 0 and 1, and random bytes hit these 12 exactly next to never).
constexpr float SECRET_VALUE = 0.3125f;

struct Folders {
    fs::path input;
    Folders() {
        QuietLog();
        JobSystem::SetWorkerCount(1);
        fs::path root = fs::temp_directory_path() / "paring-fuzz-gltf";
        input = root / "model";
        fs::create_directories(input);
        // Eight corners of a unit cube, then the 36 indices of its triangles (uint16).
        std::vector<float> corners;
        for (int i = 0; i < 8; ++i) {
            corners.insert(corners.end(), {float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)});
        }
        const uint16_t faces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                    2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        std::ofstream buffer(input / "buffer.bin", std::ios::binary);
        buffer.write(reinterpret_cast<const char*>(corners.data()), std::streamsize(corners.size() * 4));
        buffer.write(reinterpret_cast<const char*>(faces), sizeof faces);
        // The same layout with every corner at the secret value.
        std::vector<float> secret(24, SECRET_VALUE);
        std::ofstream outside(root / "secret.bin", std::ios::binary);
        outside.write(reinterpret_cast<const char*>(secret.data()), std::streamsize(secret.size() * 4));
        outside.write(reinterpret_cast<const char*>(faces), sizeof faces);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folders folders;
    const FuzzCheck check{"gltf"};
    std::string error;
    std::unique_ptr<Mesh> mesh =
        GltfMesh::LoadFromMemory(std::string(reinterpret_cast<const char*>(data), size), folders.input.string(), error);
    if (!mesh) {
        check(!error.empty(), "a refused file without a reason");
        return 0;
    }
    const auto& positions = mesh->GetVertices();
    const size_t n = positions.size();
    for (const glm::vec3& p : positions) {
        check(!(p.x == SECRET_VALUE && p.y == SECRET_VALUE && p.z == SECRET_VALUE),
              "a vertex read from a file outside the input's folder");
        for (int c = 0; c < 3; ++c) {
            check(std::isfinite(p[c]) && std::abs(p[c]) <= GltfMesh::MAX_COORDINATE, "a coordinate past the limit");
        }
    }
    check(mesh->GetNormals().empty() || mesh->GetNormals().size() == n, "normals not one per vertex");
    check(mesh->GetUV().empty() || mesh->GetUV().size() == n, "uv not one per vertex");
    check(mesh->GetColors().empty() || mesh->GetColors().size() == n, "colours not one per vertex");
    check(mesh->SubMeshCount() > 0, "an accepted mesh without submeshes");
    size_t triangles = 0;
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
        const auto& indices = mesh->GetIndices(s);
        check(indices.size() % 3 == 0, "a submesh of broken triangles");
        for (uint32_t i : indices) {
            check(i < n, "an index outside the vertices");
        }
        triangles += indices.size() / 3;
    }
    // Slicing is the expensive part: only meshes of a modest size.
    if (triangles == 0 || triangles > 2000) {
        return 0;
    }
    SlicerOptions options;
    options.planeSlice = SlicePlane(mesh->GetBounds().Center(), glm::vec3(1.0f, 0.0f, 0.0f));
    auto [sliced, volume, caps] =
        SlicerJobs::Slice(*mesh, VertexData::UV | VertexData::NORMALS | VertexData::COLOR, options, nullptr);
    (void)caps;
    if (sliced) {
        check(std::isfinite(volume), "a volume that is not finite");
    }
    return 0;
}
