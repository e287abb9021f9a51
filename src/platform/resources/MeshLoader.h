#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class Mesh;

// glTF 2.0 meshes (tinygltf). Each primitive of a glTF mesh becomes one submesh of our mesh, in
// order, sharing one vertex array; positions, normals, the first texture coordinate channel and
// vertex colours are read (missing normals are computed, missing colours are white, so sliced
// pieces keep a neutral tint). Coordinates are taken as they are: our world is y-up like glTF.
class MeshLoader {
public:
    // Mesh `meshName` (empty: the first mesh) of an asset ("models/Box.gltf"); cached. Null
    // with a warning naming the file when it is missing, unreadable or has no such mesh.
    static std::shared_ptr<Mesh> Load(const std::string& assetName, const std::string& meshName = "");
    static std::shared_ptr<Mesh> LoadFile(const std::filesystem::path& path, const std::string& meshName = "");
    // Names of the meshes in a file, in order.
    static std::vector<std::string> MeshNames(const std::filesystem::path& path);
    static void ClearCache();
    // Drops the cached entries nothing else holds; returns how many.
    static size_t ReleaseUnused();
};
