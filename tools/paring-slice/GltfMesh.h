#pragma once
#include <memory>
#include <string>

#include "platform/render/Mesh.h"

// glTF 2.0 files (.gltf, or binary .glb) to and from Mesh.
class GltfMesh {
public:
    // Every triangle primitive of every mesh becomes one submesh, in file order; their vertices
    // are concatenated. Null with a reason in `error` when the file cannot be read or holds
    // something else than triangle lists.
    // Buffers are read only from the file's own folder or from embedded data URIs.
    static std::unique_ptr<Mesh> Load(const std::string& path, std::string& error);
    // The same from a .gltf text or .glb bytes whose buffer files lie in `folder`.
    static std::unique_ptr<Mesh> LoadFromMemory(const std::string& bytes, const std::string& folder,
                                                std::string& error);

    // The largest vertex coordinate accepted: far beyond any object, small enough that the
    // volume's products stay finite.
    static constexpr float MAX_COORDINATE = 1e6f;

    // One mesh with one primitive per non-empty submesh (empty submeshes are left out: a glTF
    // accessor cannot be empty). Buffers are embedded. False with a reason on failure.
    static bool Save(const Mesh& mesh, const std::string& path, std::string& error);
};
